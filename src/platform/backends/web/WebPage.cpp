/*
 * Lets C++ ask things of the browser page, each method calling one JavaScript function in the
 * page. Flags come back as 0 or 1, and strings cross as UTF-8 pointers. The font download and the
 * clipboard write finish after their calls have returned, so their outcome is not reported to the
 * caller.
 */
#include "platform/backends/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>

// clang-format off
EM_JS(int, zuno_page_has_gpu, (), {
    try {
        const gl = document.createElement("canvas").getContext("webgl");
        if (!gl) return 0;
        // Without this extension the plain RENDERER string may be a generic name that hides a
        // software rasterizer.
        const info = gl.getExtension("WEBGL_debug_renderer_info");
        const renderer = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER));
        // Browsers limit how many WebGL contexts live at once, so the probe's context is given up
        // now rather than at garbage collection.
        const lose = gl.getExtension("WEBGL_lose_context");
        if (lose) lose.loseContext();
        return /swiftshader|llvmpipe|softpipe|software/i.test(renderer) ? 0 : 1;
    } catch (e) {
        return 0;
    }
});

// Repeated calls keep the first time, but call zunoShowGame again wherever the page defines it.
EM_JS(void, zuno_page_mark_first_frame, (), {
    if (Module.zunoFirstFrameAt === undefined) Module.zunoFirstFrameAt = performance.now();
    if (Module.zunoShowGame) Module.zunoShowGame();
});
EM_JS(void, zuno_page_vibrate, (int ms), {
    try { if (navigator.vibrate) navigator.vibrate(ms); } catch (e) {}
});

EM_JS(void, zuno_page_copy_text, (const char* text), {
    try {
        // The catch on the promise handles a refused write, which arrives later; the surrounding
        // try sees only errors thrown at once.
        if (navigator.clipboard) navigator.clipboard.writeText(UTF8ToString(text)).catch(() => {});
    } catch (e) {}
});

EM_JS(int, zuno_page_reduced_motion, (), {
    try { return self.matchMedia && self.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0; }
    catch (e) { return 0; }
});

// The fallback font is the site's "fallback.ttf" under its built name; it is written whole into
// the page's file system, so the game never sees part of it.
EM_JS(void, zuno_page_fetch_fallback_font, (const char* target), {
    const path = UTF8ToString(target);
    const name = Module.locateFile ? Module.locateFile("fallback.ttf", "") : "fallback.ttf";
    fetch(name)
        .then((r) => { if (!r.ok) throw new Error("HTTP status " + r.status); return r.arrayBuffer(); })
        .then((bytes) => { FS.writeFile(path, new Uint8Array(bytes)); })
        .catch((e) => console.warn("The font for other scripts could not be loaded: " + e));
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

// The path is decoded before the download starts, so the caller's string need not outlive this
// call.
void WebPage::FetchFallbackFont(const std::string& path) { zuno_page_fetch_fallback_font(path.c_str()); }

void WebPage::Vibrate(int milliseconds) { zuno_page_vibrate(milliseconds); }

void WebPage::CopyText(const std::string& text) { zuno_page_copy_text(text.c_str()); }

bool WebPage::PrefersReducedMotion() { return zuno_page_reduced_motion() != 0; }

std::string WebPage::Origin() {
    char* text = zuno_page_origin();
    std::string origin = text ? text : "";
    std::free(text);
    // Pages from disk or sandboxed frames have the opaque origin "null".
    if (origin.rfind("https://", 0) != 0 && origin.rfind("http://", 0) != 0) return {};
    return origin;
}

} // namespace zuno
