#include "platform/backends/web/WebCanvas.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

// clang-format off
// The safe-area insets of the page in CSS pixels, left, top, right, bottom, read from a probe
// element whose padding is env(safe-area-inset-*) (see shell.html).
EM_JS(void, zuno_canvas_insets, (float* out), {
    const probe = document.getElementById("zuno-safe-area");
    const style = probe ? getComputedStyle(probe) : null;
    const px = (v) => { const n = parseFloat(v); return isFinite(n) && n > 0 ? n : 0; };
    const sides = style ? [style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom] : [];
    for (let i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = px(sides[i]);
});
// clang-format on

namespace zuno {

WebCanvasLayout WebCanvas::Read() {
    WebCanvasLayout layout;
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    layout.css = {static_cast<float>(w), static_cast<float>(h)};
    layout.density = static_cast<float>(emscripten_get_device_pixel_ratio());
    if (!(layout.density > 0)) layout.density = 1;
    float sides[4] = {0, 0, 0, 0};
    zuno_canvas_insets(sides);
    layout.insetsCss = {sides[0], sides[1], sides[2], sides[3]};
    return layout;
}

float WebCanvas::PixelScale(const WebCanvasLayout& layout, bool software) {
    if (!software) return layout.density;
    const float area = layout.css.x * layout.css.y;
    if (area <= 0) return 1;
    return std::clamp(std::sqrt(SoftwarePixelBudget / area), 1.0f, std::max(1.0f, layout.density));
}

} // namespace zuno
