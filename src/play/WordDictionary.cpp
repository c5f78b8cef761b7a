/*
 * Loads a word list and an optional list of hidden words, answers whether a word is listed, and
 * deals letters taken from random entries. Awake empties the letter pool and runs Prep, which
 * fills both sets and the index of entries that hold letters; the pool itself is filled on demand
 * by GetRandomLetter, or by RestoreLetterPool. Loading and IsWord lower-case their text alike, so
 * the sets can compare plain bytes. Dealing draws from the shared random stream, so an added or
 * dropped draw changes the letters that follow.
 */
#include "play/WordDictionary.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "play/Utf8.h"

namespace zuno {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    return text;
}

// Lower-cases ASCII text into `out` and returns true; false when the text holds other bytes.
bool AsciiToLower(std::string_view text, char* out) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
        *out++ = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return true;
}

} // namespace

std::string WordDictionary::ToLower(std::string_view text) {
    // Lower-casing ASCII keeps the length, so the buffer is sized up front. At a non-ASCII byte
    // the partial result is dropped and the whole text is converted again.
    std::string lower(text.size(), '\0');
    if (AsciiToLower(text, lower.data())) return lower;
    return Utf8::ToLower(text);
}

void WordDictionary::Awake() {
    letterPool.clear();
    Prep();
}

void WordDictionary::Prep() {
    words.Clear();
    unshown.Clear();
    letterEntries.clear();
    if (unshownFile) {
        std::string_view text = unshownFile->text;
        for (std::size_t start = 0; start < text.size();) {
            // A last line without a line feed makes find return npos; min turns that into the end
            // of the text.
            const std::size_t end = std::min(text.find('\n', start), text.size());
            const std::string line = ToLower(Trim(text.substr(start, end - start)));
            if (!line.empty()) unshown.Insert(line);
            start = end + 1;
        }
    }
    if (dictionaryFile) {
        std::string_view text = dictionaryFile->text;
        // Editors on some systems open a UTF-8 file with a byte-order mark; it is no letter.
        if (text.starts_with(ByteOrderMark)) text.remove_prefix(ByteOrderMark.size());
        // The number of line feeds plus one is the number of pieces, so the table never has to
        // grow during the loop; duplicates only leave spare room.
        words.Reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);

        // Every line feed ends a piece, so a final line feed adds one empty piece (the empty word).
        std::size_t start = 0;
        while (true) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            std::string line = ToLower(Trim(text.substr(start, end - start)));
            const std::string_view word = std::string_view(line).substr(0, line.find('\t'));
            // Insert must come first: the index stored below is right only for a word just added
            // at the end. A repeated entry therefore gets no second chance in the letter draw.
            if (words.Insert(word) && HasLetter(word))
                letterEntries.push_back(static_cast<std::uint32_t>(words.Size() - 1));
            // Tested before `start` moves on, so that "a\n" yields "a" and then the empty piece,
            // and the loop ends there.
            if (end == text.size()) break;
            start = end + 1;
        }
    }
    // FNV-1a over the entries, each ended by a line feed.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < words.Size(); ++i) {
        for (const char c : words[i]) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // The separator makes the entries "ab", "c" hash differently from "a", "bc".
        hash = (hash ^ static_cast<unsigned char>('\n')) * 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    fingerprint = hex;
    Log::Write("Loaded dictionary of " + std::to_string(words.Size()) + " words.");
    Log::Write("Random word sample: '" + RandomShownWord(Random::Cosmetic()) + "'");
}

bool WordDictionary::IsWord(std::string_view word) const {
    // Candidates are short: fold them on the stack, so a lookup allocates nothing.
    std::array<char, 64> buffer;
    if (word.size() <= buffer.size() && AsciiToLower(word, buffer.data()))
        return words.Contains(std::string_view(buffer.data(), word.size()));
    // Reached by words over 64 bytes or with non-ASCII bytes.
    return words.Contains(ToLower(word));
}

std::string WordDictionary::RandomWord() const {
    if (words.Empty()) return "";
    return std::string(words[static_cast<std::size_t>(Random::Shared().Range(0, static_cast<int>(words.Size())))]);
}

std::string WordDictionary::RandomShownWord() const { return RandomShownWord(Random::Shared()); }

std::string WordDictionary::RandomShownWord(Random& stream) const {
    if (words.Empty()) return "";
    const std::size_t count = words.Size();
    const auto first = static_cast<std::size_t>(stream.Range(0, static_cast<int>(count)));
    // Goes round the list once at most: with 5 entries and `first` 3 it tries 3, 4, 0, 1, 2, so it
    // ends even when no entry qualifies.
    for (std::size_t k = 0; k < count; ++k) {
        const std::string_view word = words[(first + k) % count];
        if (IsShowable(word) && HasLetter(word)) return std::string(word);
    }
    return "";
}

// The word is compared as given, while the unshown entries are lower-cased, so callers should pass
// lower case.
bool WordDictionary::IsShowable(std::string_view word) const { return unshown.Empty() || !unshown.Contains(word); }

void WordDictionary::PopulateLetterPool() {
    if (letterEntries.empty()) return;
    const std::string_view word = words[letterEntries[static_cast<std::size_t>(
        Random::Shared().Range(0, static_cast<int>(letterEntries.size())))]];

    // Shuffles by giving each letter a random key and sorting on the keys. "don't" yields four
    // keyed letters, as the apostrophe is skipped; a letter that occurs twice goes in twice.
    std::vector<std::pair<float, std::string>> keyed;
    Utf8::ForEachCharacter(word, [&](std::string_view character) {
        if (IsOk(character)) keyed.emplace_back(Random::Shared().Value(), std::string(character));
    });
    // Stable, so letters with equal keys keep their order in the word and the result depends on
    // the draws alone.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [key, letter] : keyed) letterPool.push_back(std::move(letter));
}

void WordDictionary::RestoreLetterPool(const std::vector<std::string>& pool) {
    letterPool.assign(pool.begin(), pool.end());
    next = letterPool.empty() ? std::string() : letterPool.front();
}

bool WordDictionary::HasLetter(std::string_view word) {
    bool found = false;
    Utf8::ForEachCharacter(word, [&](std::string_view character) { found = found || IsOk(character); });
    return found;
}

bool WordDictionary::IsOk(std::string_view letter) { return Utf8::IsLetter(letter); }

// With one letter left, a taking returns it and refills the pool from a new word within the same
// call. The inner call removes nothing, so the recursion goes one level deep.
std::string WordDictionary::GetRandomLetter(bool remove) {
    if (letterPool.empty()) PopulateLetterPool();
    if (letterPool.empty()) return ""; // no entry of the list holds a letter
    // Copied, because pop_front destroys the front element.
    std::string item = letterPool.front();
    if (remove) {
        letterPool.pop_front();
        // Refills at once when that was the last letter, so `next` always names the coming letter.
        next = GetRandomLetter(false);
    }
    return item;
}

} // namespace zuno
