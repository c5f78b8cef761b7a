#include "play/WordDictionary.h"

#include <locale.h>
#include <wctype.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace zuno {

namespace {

// Unicode character classes without depending on the user's locale settings.
locale_t UnicodeLocale() {
    static const locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return locale;
}

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The length in bytes of the UTF-8 sequence at the start of `text`, and its code point. A byte
// that does not start a valid sequence counts as one character of its own (code point -1).
std::pair<std::size_t, char32_t> DecodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {1, lead};
    std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || length > text.size()) return {1, static_cast<char32_t>(-1)};
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) return {1, static_cast<char32_t>(-1)};
        code = (code << 6) | (byte & 0x3F);
    }
    static constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool valid = code >= smallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!valid) return {1, static_cast<char32_t>(-1)};
    return {length, code};
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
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

// Lower-cases ASCII text into `out` and returns true; false when the text holds other bytes.
bool AsciiToLower(std::string_view text, char* out) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
        *out++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return true;
}

// Calls `visit` with each character of UTF-8 text: one code point, or one stray byte.
template <class Visit>
void ForEachCharacter(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const std::size_t length = DecodeUtf8(text).first;
        visit(text.substr(0, length));
        text.remove_prefix(length);
    }
}

} // namespace

std::string WordDictionary::ToLower(std::string_view text) {
    std::string lower(text.size(), '\0');
    if (AsciiToLower(text, lower.data())) return lower;

    lower.clear();
    while (!text.empty()) {
        const auto [length, code] = DecodeUtf8(text);
        if (length == 1) {
            // ASCII, or a stray byte that is kept as it is.
            const char c = text[0];
            lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        } else if (UnicodeLocale()) {
            AppendUtf8(lower, static_cast<char32_t>(towlower_l(static_cast<wint_t>(code), UnicodeLocale())));
        } else {
            lower.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return lower;
}

void WordDictionary::Awake() {
    letterPool.clear();
    Prep();
}

void WordDictionary::Prep() {
    words.Clear();
    letterEntries.clear();
    if (dictionaryFile) {
        const std::string_view text = dictionaryFile->text;
        words.Reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);

        // Every line feed ends a piece, so a final line feed adds one empty piece (the empty word).
        std::size_t start = 0;
        while (true) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            std::string line = ToLower(Trim(text.substr(start, end - start)));
            const std::string_view word = std::string_view(line).substr(0, line.find('\t'));
            if (words.Insert(word) && HasLetter(word))
                letterEntries.push_back(static_cast<std::uint32_t>(words.Size() - 1));
            if (end == text.size()) break;
            start = end + 1;
        }
    }
    Log::Write("Loaded dictionary of " + std::to_string(words.Size()) + " words.");
    Log::Write("Random word sample: '" + RandomWord() + "'");
}

bool WordDictionary::IsWord(std::string_view word) const {
    // Candidates are short: fold them on the stack, so a lookup allocates nothing.
    std::array<char, 64> buffer;
    if (word.size() <= buffer.size() && AsciiToLower(word, buffer.data()))
        return words.Contains(std::string_view(buffer.data(), word.size()));
    return words.Contains(ToLower(word));
}

std::string WordDictionary::RandomWord() const {
    if (words.Empty()) return "";
    return std::string(words[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(words.Size())))]);
}

void WordDictionary::PopulateLetterPool() {
    if (letterEntries.empty()) return;
    const std::string_view word = words[letterEntries[static_cast<std::size_t>(
        Random::Shared().Range(0, static_cast<int>(letterEntries.size())))]];

    std::vector<std::pair<float, std::string>> keyed;
    ForEachCharacter(word, [&](std::string_view character) {
        if (IsOk(character)) keyed.emplace_back(Random::Shared().Value(), std::string(character));
    });
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, letter] : keyed) letterPool.push_back(std::move(letter));
}

bool WordDictionary::HasLetter(std::string_view word) {
    bool found = false;
    ForEachCharacter(word, [&](std::string_view character) { found = found || IsOk(character); });
    return found;
}

bool WordDictionary::IsOk(std::string_view letter) {
    if (letter.empty()) return false;
    const char32_t code = DecodeUtf8(letter).second;
    if (code < 0x80) return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    if (code == static_cast<char32_t>(-1) || !UnicodeLocale()) return false;
    return iswalpha_l(static_cast<wint_t>(code), UnicodeLocale()) != 0;
}

std::string WordDictionary::GetRandomLetter(bool remove) {
    if (letterPool.empty()) PopulateLetterPool();
    if (letterPool.empty()) return ""; // no entry of the list holds a letter
    std::string item = letterPool.front();
    if (remove) {
        letterPool.pop_front();
        // Refills at once when that was the last letter, so `next` always names the coming letter.
        next = GetRandomLetter(false);
    }
    return item;
}

} // namespace zuno
