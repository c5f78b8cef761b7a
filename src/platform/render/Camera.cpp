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
    const Vector2 size = Engine::Require().ScreenSize();
    return size.y > 0 ? size.x / size.y : 1.0f;
}

float Camera::VisibleHalfHeight() const {
    const float aspect = Aspect();
    return aspect > 0 && aspect < minVisibleAspect ? orthographicSize * minVisibleAspect / aspect : orthographicSize;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    const Vector3 c = transform().Position();
    const float h = VisibleHalfHeight();
    return {c.x + (v.x - 0.5f) * 2 * h * Aspect(), c.y + (v.y - 0.5f) * 2 * h, c.z + v.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    const Vector3 c = transform().Position();
    const float h = VisibleHalfHeight();
    return {(w.x - c.x) / (2 * h * Aspect()) + 0.5f, (w.y - c.y) / (2 * h) + 0.5f, w.z - c.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    const Vector2 size = Engine::Require().ScreenSize();
    return ViewportToWorldPoint({s.x / size.x, s.y / size.y, s.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    const Vector2 size = Engine::Require().ScreenSize();
    const Vector3 v = WorldToViewportPoint(w);
    return {v.x * size.x, v.y * size.y, v.z};
}

} // namespace zuno
