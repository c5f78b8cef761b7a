#include "presentation/EasingCurve.h"

#include <algorithm>

namespace zuno {

EasingCurve::EasingCurve(std::vector<Key> k) : keys(std::move(k)) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float EasingCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    if (keys.size() == 1) return keys.front().value;
    // The segment holding `time`, or the first or last one when `time` lies outside the keys.
    auto upper = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (upper == keys.begin()) ++upper;
    if (upper == keys.end()) --upper;
    const Key& a = *(upper - 1);
    const Key& b = *upper;
    const float span = b.time - a.time;
    if (span <= 0) return b.value;
    return a.value + (b.value - a.value) * ((time - a.time) / span);
}

} // namespace zuno
