#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace zuno::server {

// The checks every outside text passes before the server uses it.
class FieldRules {
public:
    static constexpr std::size_t maxNameCharacters = 24;
    static constexpr std::size_t maxTokenBytes = 64;

    // Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
    static bool IsValidUtf8(std::string_view text);
    // Code points of text that IsValidUtf8 accepted.
    static std::size_t CharacterCount(std::string_view utf8);
    // C0 controls, DEL and the C1 controls U+0080..U+009F.
    static bool HasControlCharacter(std::string_view utf8);
    // Plain decimal digits only (no sign, no spaces), a value that fits a signed 64-bit integer.
    static std::optional<std::int64_t> ParseNonNegative(std::string_view text);
    // A player name: valid UTF-8, 1 to 24 characters, no "," and no control characters.
    static bool IsValidName(std::string_view name);
    // A game name or player identifier: valid UTF-8, 1 to 64 bytes, no "," and no control characters.
    static bool IsValidToken(std::string_view token);
};

} // namespace zuno::server
