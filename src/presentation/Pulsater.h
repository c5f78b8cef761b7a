#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zuno {

// A one-shot pop of its object's scale on request: up to (1 + amount) times the rest scale
// halfway through, back to rest at the end. Once popped it writes the scale every frame.
class Pulsater : public Component {
public:
    float amount = 0.1f;
    float speed = 1;  // pops per second
    float pos = -1;   // pop progress; negative until the first pop
    Vector3 original; // the rest scale, taken on the first frame

    void Start() override;
    void Update() override;

    // Starts the pop, or restarts it from the beginning.
    void Pulsate();
};

} // namespace zuno
