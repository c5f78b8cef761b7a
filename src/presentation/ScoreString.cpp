/*
 * Turns a float score into grouped text by way of a 64-bit integer; NaN and infinities become "0".
 */
#include "presentation/ScoreString.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/Math.h"

namespace zuno {

std::string ScoreString(float value) {
    if (!std::isfinite(value)) return "0";
    // Clamped into the 64-bit range so that any float formats without overflow.
    const double rounded = std::clamp(Mathf::RoundHalfAway(value), -9.0e18, 9.0e18);
    const std::int64_t whole = static_cast<std::int64_t>(rounded);
    std::uint64_t magnitude = whole < 0 ? static_cast<std::uint64_t>(-whole) : static_cast<std::uint64_t>(whole);
    std::string digits = std::to_string(magnitude);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Seven digits get a space before indices 1 and 4, where six and three digits remain.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
        out += digits[i];
    }
    // The sign joins after grouping, so it never counts as a digit.
    return whole < 0 ? "-" + out : out;
}

} // namespace zuno
