#include "platform/backends/web/WebHook.h"

#include <emscripten.h>

#include <vector>

// clang-format off
EM_JS(void, zuno_web_hook_define, (const char* name, int index), {
    Module[UTF8ToString(name)] = () => JSON.parse(UTF8ToString(Module._zuno_web_hook(index)));
});
// clang-format on

namespace zuno {

namespace {
std::vector<WebHook::Json>& Hooks() {
    static std::vector<WebHook::Json> hooks;
    return hooks;
}
} // namespace

void WebHook::Expose(const std::string& name, Json json) {
    Hooks().push_back(std::move(json));
    zuno_web_hook_define(name.c_str(), static_cast<int>(Hooks().size()) - 1);
}

} // namespace zuno

// The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zuno_web_hook(int index) {
    static std::string text;
    auto& hooks = zuno::Hooks();
    text = index >= 0 && static_cast<std::size_t>(index) < hooks.size() ? hooks[static_cast<std::size_t>(index)]()
                                                                        : "null";
    return text.c_str();
}
