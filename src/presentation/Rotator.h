#pragma once
#include "platform/core/Component.h"

namespace zuno {

// A continuous spin about the z axis from a random starting angle.
class Rotator : public Component {
public:
    float speed = 1; // degrees per sixtieth of a second
    float angle = 0; // current angle in degrees

    void Start() override;
    void Update() override;

    void ChangeSpeed(float s) { speed = s; }
};

} // namespace zuno
