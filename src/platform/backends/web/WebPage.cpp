#include "platform/backends/web/WebPage.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, zuno_page_has_webgl, (), {
    try {
        const canvas = document.createElement("canvas");
        return canvas.getContext("webgl2") || canvas.getContext("webgl") ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, zuno_page_mark_first_frame, (), {
    if (Module.zunoFirstFrameAt === undefined) Module.zunoFirstFrameAt = performance.now();
});
// clang-format on

namespace zuno {

bool WebPage::HasWebGl() { return zuno_page_has_webgl() != 0; }

void WebPage::MarkFirstFrame() { zuno_page_mark_first_frame(); }

} // namespace zuno
