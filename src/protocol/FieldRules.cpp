/*
 * Checks outside text by walking it one code point at a time: the lead byte gives the length, the
 * bytes are decoded, and the value is compared with fixed ranges. IsValidUtf8 has to come first,
 * because the later walks do not look at continuation bytes again. The walks still test for a bad
 * lead byte or a cut-off end, so that decoding stays inside the text.
 */
#include "protocol/FieldRules.h"

#include <limits>

namespace zuno::protocol {

namespace {

// Bytes of the character led by c, or 0 when c cannot lead one.
std::size_t SequenceLength(unsigned char c) {
    if (c < 0x80) return 1;
    // 0xc0 and 0xc1 could lead only overlong forms of ASCII, so they are refused here; IsValidUtf8
    // therefore tests just three and four bytes for overlong forms.
    if (c >= 0xc2 && c <= 0xdf) return 2;
    if ((c >> 4) == 0xe) return 3;
    if (c >= 0xf0 && c <= 0xf4) return 4;
    return 0;
}

// The caller must have checked that `length` bytes exist from `at` on.
char32_t Decode(std::string_view text, std::size_t at, std::size_t length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    if (length == 1) return byte(0);
    // The shifted mask drops the length bits of the lead byte: for "é" (c3 a9) it is 0x1f, which
    // leaves 3, and 3 << 6 | 0x29 gives U+00E9.
    char32_t value = byte(0) & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (byte(i) & 0x3f);
    return value;
}

bool IsContinuation(unsigned char c) { return (c & 0xc0) == 0x80; }

// Calls visit with each code point of text that IsValidUtf8 accepted; stops when it returns true.
template <typename Visit>
bool AnyCodePoint(std::string_view utf8, Visit&& visit) {
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(utf8[i]));
        if (length == 0 || i + length > utf8.size()) return false;
        if (visit(Decode(utf8, i, length))) return true;
        i += length;
    }
    return false;
}

bool IsBidirectionalControl(char32_t cp) {
    return (cp >= 0x202a && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069) || cp == 0x200e || cp == 0x200f ||
           cp == 0x061c;
}

// Spaces of every width, zero-width characters, joiners, fillers and variation selectors.
bool IsInvisible(char32_t cp) {
    // The last term adds U+061C, the one bidirectional control that the ranges before it do not
    // cover.
    return cp == 0x20 || cp == 0xa0 || cp == 0xad || cp == 0x34f || cp == 0x115f || cp == 0x1160 || cp == 0x1680 ||
           cp == 0x180e || (cp >= 0x2000 && cp <= 0x200f) || (cp >= 0x2028 && cp <= 0x202f) ||
           (cp >= 0x205f && cp <= 0x206f) || cp == 0x2800 || cp == 0x3000 || cp == 0x3164 ||
           (cp >= 0xfe00 && cp <= 0xfe0f) || cp == 0xfeff || cp == 0xffa0 || (cp >= 0xfff0 && cp <= 0xfff8) ||
           (cp >= 0x1d173 && cp <= 0x1d17a) || (cp >= 0xe0000 && cp <= 0xe0fff) || IsBidirectionalControl(cp);
}

} // namespace

bool FieldRules::IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(text[i]));
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return false;
        }
        const char32_t cp = Decode(text, i, length);
        // The bytes e0 80 af decode to 0x2f, a "/" spelt in three bytes; the value is below 0x800,
        // so the text is refused.
        const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
        // Lead byte 0xf4 can reach 0x13ffff, so the upper limit needs its own test.
        if (overlong || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

std::size_t FieldRules::CharacterCount(std::string_view utf8) {
    std::size_t count = 0;
    // Each character has exactly one byte that is not a continuation byte, so counting those needs
    // no decoding.
    for (const char c : utf8) count += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
    return count;
}

bool FieldRules::HasControlCharacter(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = SequenceLength(static_cast<unsigned char>(utf8[i]));
        // Broken text is reported as holding a control character, so callers that refuse on true
        // refuse it too.
        if (length == 0 || i + length > utf8.size()) return true;
        const char32_t cp = Decode(utf8, i, length);
        if (cp < 0x20 || (cp >= 0x7f && cp <= 0x9f)) return true;
        i += length;
    }
    return false;
}

std::optional<std::int64_t> FieldRules::ParseNonNegative(std::string_view text) {
    // Leading zeros are accepted within the 32 characters: "007" gives 7.
    if (text.empty() || text.size() > 32) return std::nullopt;
    constexpr std::uint64_t limit = std::numeric_limits<std::int64_t>::max();
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, so the value cannot overflow: after 922337203685477580 a
        // final 7 still fits, while an 8 is refused.
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return static_cast<std::int64_t>(value);
}

bool FieldRules::HasBidirectionalControl(std::string_view utf8) { return AnyCodePoint(utf8, IsBidirectionalControl); }

// Looks for one visible character and negates the answer, so empty text counts as all invisible.
bool FieldRules::IsAllInvisible(std::string_view utf8) {
    return !AnyCodePoint(utf8, [](char32_t cp) { return !IsInvisible(cp); });
}

bool FieldRules::IsValidName(std::string_view name) {
    // The order matters: IsValidUtf8 fails first on broken text, and the checks after it may then
    // rely on whole characters.
    if (!IsValidUtf8(name) || HasControlCharacter(name) || name.find(',') != std::string_view::npos) return false;
    if (HasBidirectionalControl(name) || IsAllInvisible(name)) return false;
    const std::size_t characters = CharacterCount(name);
    // Characters are counted, not bytes: 24 times "é" is 48 bytes and still passes.
    return characters >= 1 && characters <= maxNameCharacters;
}

// The limit here is in bytes, so 33 two-byte letters (66 bytes) are refused.
bool FieldRules::IsValidToken(std::string_view token) {
    return !token.empty() && token.size() <= maxTokenBytes && IsValidUtf8(token) && !HasControlCharacter(token) &&
           token.find(',') == std::string_view::npos;
}

} // namespace zuno::protocol
