#pragma once
#include <string>

#include "platform/core/Math.h"
#include "platform/core/PlatformBackend.h"

namespace zuno {

// The page's canvas as the browser lays it out: its size in CSS pixels, the screen's density,
// and the safe-area insets a notch or rounded corners keep from view.
struct WebCanvasLayout {
    Vector2 css;
    float density = 1;
    ScreenInsets insetsCss; // CSS pixels
};

class WebCanvas {
public:
    static WebCanvasLayout Read();
    // How many drawable pixels a CSS pixel gets: the screen's density with WebGL; in software,
    // drawing at full density on a phone would fall well below the display's rate, so there the
    // frame has at most `softwarePixelBudget` pixels (never fewer than one per CSS pixel) and the
    // browser scales it up.
    static float PixelScale(const WebCanvasLayout& layout, bool software);
    // The pixel count a software frame may have and still keep the display's pace.
    static constexpr float SoftwarePixelBudget = 0.6e6f;
};

} // namespace zuno
