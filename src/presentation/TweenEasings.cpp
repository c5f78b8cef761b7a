/*
 * Unclamped polynomials that run from 0 at p = 0 to 1 at p = 1, up to rounding.
 */
#include "presentation/TweenEasings.h"

namespace zuno {

float TweenEasings::LinearInterpolation(float p) { return p; }

float TweenEasings::QuadraticEaseIn(float p) { return p * p; }

float TweenEasings::QuadraticEaseOut(float p) { return -((p - 2) * p); }

float TweenEasings::QuarticEaseIn(float p) { return p * p * p * p; }

float TweenEasings::QuarticEaseOut(float p) {
    const float f = p - 1;
    return (1 - p) * f * f * f + 1;
}

// Four parabolas meet at a value of about 1, the landings; between the first two landings the
// curve dips to 0.7 near p = 0.545.
float TweenEasings::BounceEaseOut(float p) {
    if (p < 0.36363637f) return p * 121.0f * p * 0.0625f;
    if (p < 0.72727275f) return 9.075f * p * p - 9.9f * p + 3.4f;
    if (p < 0.9f) return 12.066482f * p * p - 19.635458f * p + 8.898061f;
    return 10.8f * p * p - 20.52f * p + 10.72f;
}

} // namespace zuno
