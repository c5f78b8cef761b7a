#pragma once
#include "server/ScoreStore.h"

#include <memory>
#include <string>

namespace zuno::server {

// Opens the store a database URL names: "sqlite:PATH" (the folder is made if missing) or
// "postgresql://...". Throws StoreError when it cannot be reached or made.
class StoreFactory {
public:
    static std::unique_ptr<ScoreStore> Open(const std::string& url, int connections);
};

} // namespace zuno::server
