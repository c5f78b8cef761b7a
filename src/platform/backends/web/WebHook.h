#pragma once
#include <functional>
#include <string>

namespace zuno {

// A function the page's scripts can call: Expose("zunoState", f) makes Module.zunoState(text)
// call f with the text (empty when none is given) and return the parsed JSON that f builds.
// Browser tests read and steer the game through these.
class WebHook {
public:
    using Json = std::function<std::string(const std::string& argument)>;
    static void Expose(const std::string& name, Json json);
};

} // namespace zuno
