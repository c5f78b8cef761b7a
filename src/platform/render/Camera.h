#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zuno {

// An orthographic camera looking along +z. It shows `orthographicSize` world units above and
// below its centre; the width follows the screen's aspect. Screen points are pixels with the
// origin at the bottom-left; viewport points run 0..1; z is the depth in front of the camera.
class Camera : public Component {
public:
    float orthographicSize = 5;
    bool isMain = true;
    Color background{0.1f, 0.1f, 0.15f, 1};

    void Awake() override;
    void OnDestroy() override;

    float Aspect() const;
    float HalfWidth() const { return orthographicSize * Aspect(); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;

    // The first live, active and enabled camera marked main.
    static Camera* Main();
};

} // namespace zuno
