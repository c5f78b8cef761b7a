#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Letters of a custom word list may lie beyond a-z, so the play code counts, cuts and changes
// the case of text by characters, not bytes. A byte that does not start a valid UTF-8 sequence
// counts as one character of its own, so no text is ever lost or split mid-sequence.
namespace zuno::Utf8 {

// The length in bytes of the character at the start of non-empty `text`, and its code point
// (-1 for a stray byte).
std::pair<std::size_t, char32_t> Decode(std::string_view text);
void Append(std::string& out, char32_t code);

// The byte offset of every character of `text`, and the text's size at the end.
std::vector<std::size_t> CharacterStarts(std::string_view text);
std::size_t CharacterCount(std::string_view text);
// `count` characters of `text` from character `first`.
std::string_view Characters(std::string_view text, std::size_t first, std::size_t count);

// Case changes by Unicode's simple mappings, whatever the user's locale settings.
std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
// Whether the one character `letter` is a letter of some alphabet.
bool IsLetter(std::string_view letter);

// Calls `visit` with each character of `text`.
template <class Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const std::size_t length = Decode(text).first;
        visit(text.substr(0, length));
        text.remove_prefix(length);
    }
}

} // namespace zuno::Utf8
