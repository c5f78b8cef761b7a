/*
 * Reduces a submission to one number by modular arithmetic. The name enters only through its
 * UTF-16 length, so two names of equal length give the same result.
 */
#include "protocol/CheckNumber.h"

namespace zuno::protocol {

std::int64_t Utf16Length(std::string_view utf8) {
    std::int64_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        // "é" (c3 a9) is two bytes and one unit; a character led by f0 is four bytes and two
        // units.
        const std::size_t width = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 1;
        units += width == 4 ? 2 : 1;
        i += width;
    }
    return units;
}

std::int64_t CheckNumber(std::string_view name, std::int64_t score, std::int64_t level,
                         const CheckConstants& constants) {
    const std::int64_t length = Utf16Length(name);
    // Unsigned so that an overflow wraps as the 64-bit arithmetic of the rule does, never traps.
    const std::uint64_t product = static_cast<std::uint64_t>(level) * static_cast<std::uint64_t>(length) *
                                  static_cast<std::uint64_t>(constants.multiplier);
    // With the default constants, score 1,000,010 leaves 7; level 2 and a five-unit name add
    // 79,190, giving 79,197.
    const std::uint64_t sum = static_cast<std::uint64_t>(score % constants.scoreModulus) + product;
    return static_cast<std::int64_t>(sum % static_cast<std::uint64_t>(constants.modulus));
}

} // namespace zuno::protocol
