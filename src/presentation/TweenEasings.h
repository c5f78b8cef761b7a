#pragma once

namespace zuno {

// An easing: maps the tween position (0 at the start, 1 at the end, possibly beyond) to progress.
using EaseFunction = float (*)(float);

// The easings callers pass to the tween requests.
class TweenEasings {
public:
    static float LinearInterpolation(float p);
    static float QuadraticEaseIn(float p);
    static float QuadraticEaseOut(float p);
    static float QuarticEaseIn(float p);
    static float QuarticEaseOut(float p);
    // Three diminishing bounces; past p = 1 it keeps rising, so a clamped tween ends on target.
    static float BounceEaseOut(float p);
};

} // namespace zuno
