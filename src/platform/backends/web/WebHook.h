#pragma once
#include <functional>
#include <string>

namespace zuno {

// A function the page's scripts can call: Expose("zunoState", f) makes Module.zunoState()
// return the parsed JSON that f builds. Browser tests read the game through it.
class WebHook {
public:
    using Json = std::function<std::string()>;
    static void Expose(const std::string& name, Json json);
};

} // namespace zuno
