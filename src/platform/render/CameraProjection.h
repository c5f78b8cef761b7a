#pragma once
#include "platform/core/Math.h"
#include "platform/core/PlatformBackend.h"

namespace zuno {

// How an orthographic camera maps the world onto a screen of a given size: a uniform scale in
// pixels per world unit about the camera's centre. Drawing and pointer picking both go through
// it, so what is drawn at a point is what the pointer hits there. Screen points are pixels with
// the origin at the bottom-left and y up; a screen z is the depth in front of the camera.
struct CameraProjection {
    Vector2 screen{1280, 720}; // pixels
    Vector3 center;            // the camera's position
    float pixelsPerUnit = 72;
    Vector2 origin{640, 360}; // where the camera's position is drawn: the middle of the safe area

    // A camera at `center` showing `halfHeight` world units above and below it, except that a
    // screen narrower than `minVisibleAspect` shows more height instead, so that the area of
    // that aspect is never cropped. The fit is made to the screen less its insets, about that
    // area's middle; the world still shows under the insets, out to the screen's edges.
    static CameraProjection For(Vector3 center, float halfHeight, float minVisibleAspect, Vector2 screenPixels,
                                ScreenInsets insets = {}) {
        CameraProjection p;
        p.screen = screenPixels;
        p.center = center;
        const Vector2 safe = SafeSize(screenPixels, insets);
        const bool inset = safe.x != screenPixels.x || safe.y != screenPixels.y;
        p.origin = {(inset ? insets.left : 0) + safe.x * 0.5f, (inset ? insets.bottom : 0) + safe.y * 0.5f};
        const float aspect = safe.y > 0 ? safe.x / safe.y : 1.0f;
        const float visible =
            aspect > 0 && aspect < minVisibleAspect ? halfHeight * minVisibleAspect / aspect : halfHeight;
        const float perUnit = visible > 0 ? safe.y / (2 * visible) : 0.0f;
        p.pixelsPerUnit = perUnit > 1e-3f ? perUnit : 1e-3f;
        return p;
    }
    // The screen less its insets; insets that would leave less than half of it are ignored.
    static Vector2 SafeSize(Vector2 screenPixels, ScreenInsets insets) {
        const Vector2 safe{screenPixels.x - insets.left - insets.right, screenPixels.y - insets.top - insets.bottom};
        if (safe.x < screenPixels.x * 0.5f || safe.y < screenPixels.y * 0.5f) return screenPixels;
        return safe;
    }

    Vector3 WorldToScreen(Vector3 world) const {
        return {origin.x + (world.x - center.x) * pixelsPerUnit, origin.y + (world.y - center.y) * pixelsPerUnit,
                world.z - center.z};
    }
    Vector3 ScreenToWorld(Vector3 point) const {
        return {center.x + (point.x - origin.x) / pixelsPerUnit, center.y + (point.y - origin.y) / pixelsPerUnit,
                center.z + point.z};
    }
    // World units shown across and up the screen.
    Vector2 VisibleSize() const { return screen / pixelsPerUnit; }
};

} // namespace zuno
