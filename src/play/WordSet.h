#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zuno {

// A set of words kept in one text buffer, in the order they were added, with an
// open-addressing hash table over them. Word detection asks it for every substring of every
// scanned line, so a lookup allocates nothing and mostly touches one cache line.
class WordSet {
public:
    void Clear();
    // Sizes the table for `count` words, so that adding them never rehashes.
    void Reserve(std::size_t count);
    // Adds `word` unless it is present; true when it was added.
    bool Insert(std::string_view word);
    bool Contains(std::string_view word) const;

    std::size_t Size() const { return spans.size(); }
    bool Empty() const { return spans.empty(); }
    // The words in the order they were first added.
    std::string_view operator[](std::size_t index) const {
        return std::string_view(text.data() + spans[index].offset, spans[index].length);
    }

private:
    struct Span {
        std::uint32_t offset;
        std::uint32_t length;
    };
    // An empty slot has entry 0; otherwise entry is the word's index + 1, with some of its hash
    // bits so that most mismatches are told apart without reading the word.
    struct Slot {
        std::uint32_t entry = 0;
        std::uint32_t tag = 0;
    };

    static std::size_t Hash(std::string_view word);
    // The slot holding `word`, or the empty slot where it would go.
    std::size_t Find(std::string_view word, std::size_t hash) const;
    void Rehash(std::size_t slotCount);

    std::string text;
    std::vector<Span> spans;
    std::vector<Slot> slots;
};

} // namespace zuno
