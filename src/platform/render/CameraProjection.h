#pragma once
#include "platform/core/Math.h"

namespace zuno {

// How an orthographic camera maps the world onto a screen of a given size: a uniform scale in
// pixels per world unit about the camera's centre. Drawing and pointer picking both go through
// it, so what is drawn at a point is what the pointer hits there. Screen points are pixels with
// the origin at the bottom-left and y up; a screen z is the depth in front of the camera.
struct CameraProjection {
    Vector2 screen{1280, 720}; // pixels
    Vector3 center;            // the camera's position
    float pixelsPerUnit = 72;

    // A camera at `center` showing `halfHeight` world units above and below it, except that a
    // screen narrower than `minVisibleAspect` shows more height instead, so that the area of
    // that aspect is never cropped.
    static CameraProjection For(Vector3 center, float halfHeight, float minVisibleAspect, Vector2 screenPixels) {
        CameraProjection p;
        p.screen = screenPixels;
        p.center = center;
        const float aspect = screenPixels.y > 0 ? screenPixels.x / screenPixels.y : 1.0f;
        const float visible =
            aspect > 0 && aspect < minVisibleAspect ? halfHeight * minVisibleAspect / aspect : halfHeight;
        const float perUnit = visible > 0 ? screenPixels.y / (2 * visible) : 0.0f;
        p.pixelsPerUnit = perUnit > 1e-3f ? perUnit : 1e-3f;
        return p;
    }

    Vector3 WorldToScreen(Vector3 world) const {
        return {screen.x * 0.5f + (world.x - center.x) * pixelsPerUnit,
                screen.y * 0.5f + (world.y - center.y) * pixelsPerUnit, world.z - center.z};
    }
    Vector3 ScreenToWorld(Vector3 point) const {
        return {center.x + (point.x - screen.x * 0.5f) / pixelsPerUnit,
                center.y + (point.y - screen.y * 0.5f) / pixelsPerUnit, center.z + point.z};
    }
    // World units shown across and up the screen.
    Vector2 VisibleSize() const { return screen / pixelsPerUnit; }
};

} // namespace zuno
