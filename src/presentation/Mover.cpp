/*
 * Computes the position afresh from game time and the stored rest position, so no error builds up
 * between frames.
 */
#include "presentation/Mover.h"

#include <cmath>

#include "platform/core/Time.h"

namespace zuno {

void Mover::Start() { originalPosition = transform().LocalPosition(); }

void Mover::Update() {
    float a = std::sin(Time::GameTime() * speed + offset * Mathf::Pi);
    if (noNegatives) a = std::fabs(a);
    transform().SetLocalPosition(originalPosition + direction * a);
}

} // namespace zuno
