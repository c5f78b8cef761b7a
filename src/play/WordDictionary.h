#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TextAsset.h"

namespace zuno {

// The words the game accepts, and the letters that new blocks show. Letters come from whole
// words: the pool is refilled with the shuffled letters of one random entry at a time, so what
// is on offer can always spell that word, and the letter mix follows the word list.
class WordDictionary : public Component {
public:
    // Lets the word set be searched with a string_view, without building a string per lookup.
    struct WordHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view word) const { return std::hash<std::string_view>{}(word); }
    };
    using WordSet = std::unordered_set<std::string, WordHash, std::equal_to<>>;

    // Set with the scene: one entry per line; anything from the first tab on is ignored.
    std::shared_ptr<const TextAsset> dictionaryFile;

    void Awake() override;

    // True when `word` in lower case is an entry of the list.
    bool IsWord(std::string_view word) const;
    // The letter at the front of the pool; `remove` takes it out. Empty only when no entry of
    // the list holds a letter.
    std::string GetRandomLetter(bool remove);
    // The letter the next taking will return.
    std::string GetNext() const { return next; }
    // One entry chosen uniformly at random; empty when the list has no entries.
    std::string RandomWord() const;

    const WordSet& Words() const { return words; }
    const std::deque<std::string>& LetterPool() const { return letterPool; }

    // The one lower-case conversion used for loading and for lookups.
    static std::string ToLower(std::string_view text);

private:
    void Prep();
    void PopulateLetterPool();
    static bool IsOk(std::string_view letter);

    // Every entry once; a set, since each word would only map to itself.
    WordSet words;
    std::deque<std::string> letterPool;
    std::string next;

    // The entries in list order, for uniform draws; they point into `words`, whose nodes never move.
    std::vector<const std::string*> entries;
    // The entries that hold at least one letter: only these refill the pool, so a refill always
    // adds a letter and a letter is never taken from an empty pool.
    std::vector<const std::string*> letterEntries;
};

} // namespace zuno
