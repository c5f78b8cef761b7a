#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"
#include "platform/core/Math.h"

namespace zuno {

// An orthographic camera looking along +z. It shows `orthographicSize` world units above and
// below its centre and the width follows the screen's aspect, except that a screen narrower
// than `minVisibleAspect` shows more height instead, so the play area is never cropped. Screen points are pixels with
// the origin at the bottom-left; viewport points run 0..1; z is the depth in front of the camera.
class Camera : public Component {
public:
    float orthographicSize = 5;
    float minVisibleAspect = 16.0f / 9.0f;
    bool isMain = true;
    Color background{0.1f, 0.1f, 0.15f, 1};

    float Aspect() const;
    // World units shown above and below the centre.
    float VisibleHalfHeight() const;
    float HalfWidth() const { return VisibleHalfHeight() * Aspect(); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // The current engine's first live, active and enabled camera marked main.
    static Camera* Main();

private:
    ComponentList<Camera>::Membership membership{this};
};

} // namespace zuno
