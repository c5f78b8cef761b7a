#pragma once
#include <vector>

namespace zuno {

// A keyframed easing curve laid out with a scene: linear between keys, and the first and last
// segments carried on past the ends so that overshooting curves keep their slope.
class EasingCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
    };

    EasingCurve() = default;
    // Keys in any order; they are kept sorted by time.
    explicit EasingCurve(std::vector<Key> keys);

    // The curve's value at `time`; 0 for a curve without keys, the one value for a single key.
    float Evaluate(float time) const;

private:
    std::vector<Key> keys;
};

} // namespace zuno
