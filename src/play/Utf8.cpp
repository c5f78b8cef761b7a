/*
 * Walks UTF-8 text one character at a time to count, slice, classify and change case. Decode is
 * the base: ForEachCharacter steps by the length it returns, and the counting and slicing
 * functions are built on that walk. MapCase runs a similar loop, sending one-byte steps through an
 * ASCII map and longer characters through the C library's wide-character functions and back
 * through Append. The only shared state is a locale handle.
 */
#include "play/Utf8.h"

#include <locale.h>
#include <wctype.h>

namespace zuno::Utf8 {

namespace {

// Unicode character classes without depending on the user's locale settings.
locale_t UnicodeLocale() {
    // Made once, on first use, and kept for the life of the program. It is null when the locale
    // cannot be made, so callers test it before use.
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

template <class AsciiMap, class WideMap>
std::string MapCase(std::string_view text, AsciiMap ascii, WideMap wide) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto [length, code] = Decode(text);
        if (length == 1) {
            // ASCII, or a stray byte that is kept as it is.
            out += ascii(text[0]);
        } else if (UnicodeLocale()) {
            // The mapped code point is encoded afresh, since its byte length may differ from the
            // source character's.
            Append(out, static_cast<char32_t>(wide(static_cast<wint_t>(code), UnicodeLocale())));
        } else {
            // Without the locale a longer character is copied unchanged; only ASCII letters change
            // case.
            out.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return out;
}

} // namespace

std::pair<std::size_t, char32_t> Decode(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {1, lead};
    std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    // A failed sequence gives up just its first byte, so the caller resumes at the very next one.
    if (length == 0 || length > text.size()) return {1, static_cast<char32_t>(-1)};
    // Keeps the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // C3 A9 gives 3 here, and the loop makes (3 << 6) | 0x29 = 0xE9.
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return {1, static_cast<char32_t>(-1)};
        code = (code << 6) | (byte & 0x3F);
    }
    // The least code point for each length, indexed by length. E0 80 80 decodes to 0, below 0x800,
    // and is turned down as overlong; ED A0 80 gives the surrogate 0xD800.
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) return {1, static_cast<char32_t>(-1)};
    return {length, code};
}

void Append(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // For example, 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::vector<std::size_t> CharacterStarts(std::string_view text) {
    std::vector<std::size_t> starts;
    std::size_t at = 0;
    ForEachCharacter(text, [&](std::string_view character) {
        starts.push_back(at);
        at += character.size();
    });
    starts.push_back(at);
    return starts;
}

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    ForEachCharacter(text, [&](std::string_view) { ++count; });
    return count;
}

std::string_view Characters(std::string_view text, std::size_t first, std::size_t count) {
    const std::vector<std::size_t> starts = CharacterStarts(text);
    // The starts end with the text's size, so the list is never empty and a slice may reach the
    // last character.
    const std::size_t characters = starts.size() - 1;
    if (first > characters) return {};
    const std::size_t last = std::min(characters, first + count);
    return text.substr(starts[first], starts[last] - starts[first]);
}

std::string ToLower(std::string_view text) {
    return MapCase(text, AsciiLower, [](wint_t c, locale_t l) { return towlower_l(c, l); });
}

std::string ToUpper(std::string_view text) {
    return MapCase(text, AsciiUpper, [](wint_t c, locale_t l) { return towupper_l(c, l); });
}

bool IsLetter(std::string_view letter) {
    if (letter.empty()) return false;
    // Only the first character is judged; bytes after it are ignored.
    const char32_t code = Decode(letter).second;
    if (code < 0x80) return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    if (code == static_cast<char32_t>(-1) || !UnicodeLocale()) return false;
    return iswalpha_l(static_cast<wint_t>(code), UnicodeLocale()) != 0;
}

} // namespace zuno::Utf8
