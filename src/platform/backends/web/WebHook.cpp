#include "platform/backends/web/WebHook.h"

#include <emscripten.h>

#include <vector>

// clang-format off
EM_JS(void, zuno_web_hook_define, (const char* name, int index), {
    Module[UTF8ToString(name)] = (argument) => {
        const text = argument === undefined ? "" : String(argument);
        const size = lengthBytesUTF8(text) + 1;
        const buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        try {
            return JSON.parse(UTF8ToString(Module._zuno_web_hook(index, buffer)));
        } finally {
            _free(buffer);
        }
    };
});
// clang-format on

namespace zuno {

namespace {
// The page calls in by number through one exported function that carries no context, so the
// table is the page's, as long-lived as the program.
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
extern "C" EMSCRIPTEN_KEEPALIVE const char* zuno_web_hook(int index, const char* argument) {
    static std::string text;
    auto& hooks = zuno::Hooks();
    const bool known = index >= 0 && static_cast<std::size_t>(index) < hooks.size();
    text = known ? hooks[static_cast<std::size_t>(index)](argument ? argument : "") : "null";
    return text.c_str();
}
