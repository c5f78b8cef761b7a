#pragma once
#include <cstdint>
#include <string_view>

namespace zuno {

// The three constants of the check number, shared by the game and the leaderboard server.
// A deployment may replace them through the settings file; both sides must then agree.
struct CheckConstants {
    std::int64_t scoreModulus = 1'000'003;
    std::int64_t multiplier = 7'919;
    std::int64_t modulus = 2'147'483'629;
};

// The check number that lets the leaderboard server recognise a submission as the game's own.
class Secrets {
public:
    // (score mod first constant + level × name length × multiplier) mod second constant, in 64-bit
    // arithmetic; the name's length counts UTF-16 code units. For non-negative inputs the result is
    // in [0, modulus).
    static std::int64_t GetVerificationNumber(std::string_view name, std::int64_t score, std::int64_t secondary,
                                              const CheckConstants& constants = {}) {
        const std::int64_t length = Utf16Length(name);
        const std::uint64_t product = static_cast<std::uint64_t>(secondary) * static_cast<std::uint64_t>(length) *
                                      static_cast<std::uint64_t>(constants.multiplier);
        // Unsigned so that an overflow wraps as the 64-bit arithmetic of the rule does, never traps.
        const std::uint64_t sum = static_cast<std::uint64_t>(score % constants.scoreModulus) + product;
        return static_cast<std::int64_t>(sum % static_cast<std::uint64_t>(constants.modulus));
    }

    // UTF-16 code units of UTF-8 text: one per character, two for characters beyond U+FFFF.
    // A byte that is not a valid lead byte counts as one unit, as a replacement character would.
    static std::int64_t Utf16Length(std::string_view utf8) {
        std::int64_t units = 0;
        for (std::size_t i = 0; i < utf8.size();) {
            const unsigned char c = static_cast<unsigned char>(utf8[i]);
            const std::size_t width = c < 0x80           ? 1
                                      : (c >> 5) == 0x6  ? 2
                                      : (c >> 4) == 0xe  ? 3
                                      : (c >> 3) == 0x1e ? 4
                                                         : 1;
            units += width == 4 ? 2 : 1;
            i += width;
        }
        return units;
    }
};

} // namespace zuno
