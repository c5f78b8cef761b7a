/*
 * Turns camera settings into mappings between world and screen. Each conversion builds a fresh
 * CameraProjection from the transform, the screen size and the insets, so a change to one of them
 * shows in the next call. Aspect and the Projection without arguments go through Engine::Require,
 * while Main and the Projection for a given size also handle having no engine.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"

namespace zuno {

Camera* Camera::Main() {
    const auto* cameras = ComponentList<Camera>::OfCurrent();
    if (!cameras) return nullptr;
    for (Camera* c : cameras->All())
        if (c->isMain && c->IsAlive() && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

float Camera::Aspect() const {
    const Engine& engine = Engine::Require();
    const Vector2 size = CameraProjection::SafeSize(engine.ScreenSize(), engine.SafeInsets());
    return size.y > 0 ? size.x / size.y : 1.0f;
}

float Camera::VisibleHalfHeight() const {
    const float aspect = Aspect();
    // Must agree with the fit in CameraProjection::For. With size 5 and a minimum of 16:9, a 4:3
    // screen shows 5 * 1.778 / 1.333 = 6.67, which keeps the half width at 8.89.
    return aspect > 0 && aspect < minVisibleAspect ? orthographicSize * minVisibleAspect / aspect : orthographicSize;
}

CameraProjection Camera::Projection(Vector2 screenPixels) const {
    const Engine* engine = Engine::Current();
    return CameraProjection::For(transform().Position(), orthographicSize, minVisibleAspect, screenPixels,
                                 engine ? engine->SafeInsets() : ScreenInsets{});
}

CameraProjection Camera::Projection() const { return Projection(Engine::Require().ScreenSize()); }

CameraProjection Camera::DefaultProjection(Vector2 screenPixels) {
    return CameraProjection::For({0, 0, 0}, DefaultOrthographicSize, DefaultMinVisibleAspect, screenPixels);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return Projection().ScreenToWorld(s); }

Vector3 Camera::WorldToScreenPoint(Vector3 w) const { return Projection().WorldToScreen(w); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const CameraProjection p = Projection();
    // Viewport 0..1 spans the whole screen, insets included, not just the safe area.
    return p.ScreenToWorld({v.x * p.screen.x, v.y * p.screen.y, v.z});
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    const CameraProjection p = Projection();
    const Vector3 s = p.WorldToScreen(w);
    return {p.screen.x > 0 ? s.x / p.screen.x : 0, p.screen.y > 0 ? s.y / p.screen.y : 0, s.z};
}

} // namespace zuno
