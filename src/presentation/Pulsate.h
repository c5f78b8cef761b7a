#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zuno {

// A continuous breathing of its object's scale around the laid-out scale.
class Pulsate : public Component {
public:
    float amount = 0.1f;
    float speed = 1; // radians per second
    bool oneSided = false;
    Vector3 ratio{1, 1, 1}; // per-axis weight of the variation
    Vector3 originalScale;  // taken on the first frame

    void Start() override;
    void Update() override;
};

} // namespace zuno
