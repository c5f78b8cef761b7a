#include "platform/backends/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>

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
// A copy on the heap that the caller frees.
EM_JS(char*, zuno_page_origin, (), {
    const origin = String(self.location.origin);
    const size = lengthBytesUTF8(origin) + 1;
    const text = _malloc(size);
    stringToUTF8(origin, text, size);
    return text;
});
// clang-format on

namespace zuno {

bool WebPage::HasGpu() { return zuno_page_has_gpu() != 0; }

void WebPage::MarkFirstFrame() { zuno_page_mark_first_frame(); }

std::string WebPage::Origin() {
    char* text = zuno_page_origin();
    std::string origin = text ? text : "";
    std::free(text);
    // Pages from disk or sandboxed frames have the opaque origin "null".
    if (origin.rfind("https://", 0) != 0 && origin.rfind("http://", 0) != 0) return {};
    return origin;
}

} // namespace zuno
