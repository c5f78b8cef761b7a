#pragma once
#include <cstdint>
#include <string_view>

namespace zuno::protocol {

// The three constants of the check number. They are part of the protocol that the game and the
// leaderboard server both speak, not a password: anyone who reads the game can read them. A
// deployment may replace them through the settings file; both peers must then agree.
struct CheckConstants {
    std::int64_t scoreModulus = 1'000'003;
    std::int64_t multiplier = 7'919;
    std::int64_t modulus = 2'147'483'629;
};

// UTF-16 code units of UTF-8 text: one per character, two for characters beyond U+FFFF. A byte
// that is not a valid lead byte counts as one unit, as a replacement character would.
std::int64_t Utf16Length(std::string_view utf8);

// The check number that lets the server recognise a submission as the game's own:
// (score mod scoreModulus + level × name length × multiplier) mod modulus, in 64-bit arithmetic,
// the name's length counted in UTF-16 code units. For non-negative inputs it is in [0, modulus).
std::int64_t CheckNumber(std::string_view name, std::int64_t score, std::int64_t level,
                         const CheckConstants& constants = {});

} // namespace zuno::protocol

namespace zuno {
// The settings of both peers carry the constants under this name.
using protocol::CheckConstants;
} // namespace zuno
