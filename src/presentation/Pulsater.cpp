/*
 * Advances a progress value to 1 and shapes it into one swell of the scale.
 */
#include "presentation/Pulsater.h"

#include <cmath>

#include "platform/core/Time.h"

namespace zuno {

void Pulsater::Start() { original = transform().LocalScale(); }

void Pulsater::Update() {
    if (!(pos >= 0)) return; // never popped (or a broken value)
    const float step = Time::DeltaTime() * speed;
    if (std::fabs(1 - pos) <= step)
        pos = 1;
    else
        pos += step;
    const float a = Mathf::Clamp01(pos);
    // Smoothstep softens both ends: pos 0.25 gives s = 0.156 and b about 0.47.
    const float s = 3 * a * a - 2 * a * a * a;
    const float b = std::sin(s * Mathf::Pi);
    transform().SetLocalScale(original * (1 + amount * b));
}

void Pulsater::Pulsate() { pos = 0; }

} // namespace zuno
