#pragma once
#include "platform/core/Math.h"

namespace zuno {

class Camera;

// How the world maps onto the drawable: a uniform scale in pixels per world unit around the
// camera's centre. The camera shows `orthographicSize` units above and below its centre; on a
// window narrower than 16:9 the view grows taller instead, so the 16:9 play area (17.8 × 10
// units at half-height 5) never crops. Wider windows show more at the sides.
struct WorldView {
    static constexpr float MinVisibleAspect = 16.0f / 9.0f;

    Vector2 screen{1280, 720}; // drawable size in pixels
    Vector2 center{0, 0};      // world point at the middle of the screen
    float pixelsPerUnit = 72;

    static WorldView For(const Camera* camera, Vector2 screenPixels);
    // `minVisibleAspect`: the narrowest aspect shown whole (the camera's own, 16:9 by default).
    static WorldView For(Vector2 cameraCenter, float orthographicSize, Vector2 screenPixels,
                         float minVisibleAspect = MinVisibleAspect);

    // World point to SDL pixel coordinates (origin top-left, y down).
    Vector2 ToPixels(Vector3 world) const {
        return {screen.x * 0.5f + (world.x - center.x) * pixelsPerUnit,
                screen.y * 0.5f - (world.y - center.y) * pixelsPerUnit};
    }
    // The visible world extent in units.
    Vector2 VisibleSize() const { return screen / pixelsPerUnit; }
};

} // namespace zuno
