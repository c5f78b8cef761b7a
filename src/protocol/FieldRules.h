#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace zuno::protocol {

// The rules every field of a request meets; the server checks each outside text against them
// before it uses it.
class FieldRules {
public:
    static constexpr std::size_t maxNameCharacters = 24;
    static constexpr std::size_t maxTokenBytes = 64;
    // The largest score or level a submission may carry: 2^31 - 1.
    static constexpr std::int64_t maxGameNumber = 2147483647;
    // Rows a page may ask for, and the last page number (past it the offset would overflow).
    static constexpr std::int64_t minPageRows = 1;
    static constexpr std::int64_t maxPageRows = 50;
    static constexpr std::int64_t maxPageNumber = 1'000'000'000;

    // Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
    static bool IsValidUtf8(std::string_view text);
    // Code points of text that IsValidUtf8 accepted.
    static std::size_t CharacterCount(std::string_view utf8);
    // C0 controls, DEL and the C1 controls U+0080..U+009F.
    static bool HasControlCharacter(std::string_view utf8);
    // Plain decimal digits only (no sign, no spaces), a value that fits a signed 64-bit integer.
    static std::optional<std::int64_t> ParseNonNegative(std::string_view text);
    // Characters that reorder the text around them (U+202A..U+202E, U+2066..U+2069 and the marks).
    static bool HasBidirectionalControl(std::string_view utf8);
    // Whether every character is blank or draws nothing (spaces, zero-width marks, fillers).
    static bool IsAllInvisible(std::string_view utf8);
    // A player name: valid UTF-8, 1 to 24 characters, no "," and no control characters, nothing
    // that reorders what is shown around it, and at least one visible character.
    static bool IsValidName(std::string_view name);
    // A game name or player identifier: valid UTF-8, 1 to 64 bytes, no "," and no control characters.
    static bool IsValidToken(std::string_view token);
};

} // namespace zuno::protocol
