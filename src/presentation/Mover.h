#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zuno {

// A continuous bobbing of its object along `direction` around the laid-out position.
class Mover : public Component {
public:
    float speed = 1;  // radians per second
    float offset = 0; // phase in half-turns
    bool noNegatives = false;
    Vector3 direction{0, 1, 0}; // axis and amplitude
    Vector3 originalPosition;   // taken on the first frame

    void Start() override;
    void Update() override;
};

} // namespace zuno
