#pragma once
#include <filesystem>

#include "platform/store/FilePreferences.h"

namespace zuno {

// The preferences file in the browser's player folder (WebProfile), saved to IndexedDB after
// every change so a reload finds it.
class WebPreferences : public FilePreferences {
public:
    WebPreferences() = default;
    explicit WebPreferences(std::filesystem::path file) : FilePreferences(std::move(file)) {}

protected:
    void Changed() override;
};

} // namespace zuno
