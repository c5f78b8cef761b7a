#pragma once
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"

namespace zuno {

// The animation state machine's parameters as game code sees them: named booleans that the
// scene's animation set-up reads. Unset parameters read false.
class Animator : public Component {
public:
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;

private:
    std::unordered_map<std::string, bool> bools;
};

} // namespace zuno
