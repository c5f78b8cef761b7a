#include "platform/backends/web/WebPage.h"

#include <emscripten.h>

// clang-format off
EM_JS(int, zuno_page_has_gpu, (), {
    try {
        const gl = document.createElement("canvas").getContext("webgl");
        if (!gl) return 0;
        const info = gl.getExtension("WEBGL_debug_renderer_info");
        const renderer = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
        const lose = gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
        return /swiftshader|llvmpipe|softpipe|software/i.test(renderer) ? 0 : 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, zuno_page_mark_first_frame, (), {
    if (Module.zunoFirstFrameAt === undefined) Module.zunoFirstFrameAt = performance.now();
});
// clang-format on

namespace zuno {

bool WebPage::HasGpu() { return zuno_page_has_gpu() != 0; }

void WebPage::MarkFirstFrame() { zuno_page_mark_first_frame(); }

} // namespace zuno
