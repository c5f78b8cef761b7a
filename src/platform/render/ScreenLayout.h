#pragma once
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace zuno {

// Where a user-interface element lies on screen, as its canvas laid it out: what a renderer
// under a canvas draws into instead of its world transform. Pixels, origin bottom-left, y up.
struct ScreenLayout {
    Rect rect;                 // the element's rectangle (scaled)
    Vector2 pivotPoint;        // where its pivot lies
    Vector2 pivot{0.5f, 0.5f}; // the pivot as a fraction of the rectangle
    Vector2 pixelScale{1, 1};  // screen pixels per canvas unit inside the element
    float degrees = 0;         // the element's turn, counter-clockwise
};

} // namespace zuno
