#include "presentation/Pulsate.h"

#include <cmath>

#include "platform/core/Time.h"

namespace zuno {

void Pulsate::Start() { originalScale = transform().LocalScale(); }

void Pulsate::Update() {
    float a = std::sin(Time::GameTime() * speed);
    if (oneSided) a = std::fabs(a);
    // Added to the rest scale rather than multiplied, so small objects breathe as much as big ones.
    transform().SetLocalScale(originalScale + ratio * (amount * a));
}

} // namespace zuno
