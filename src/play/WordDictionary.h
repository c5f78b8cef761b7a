#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/TextAsset.h"
#include "play/WordSet.h"

namespace zuno {

class Random;

// The words the game accepts, and the letters that new blocks show. Letters come from whole
// words: the pool is refilled with the shuffled letters of one random entry at a time, so what
// is on offer can always spell that word, and the letter mix follows the word list.
class WordDictionary : public Component {
public:
    // Set with the scene: one entry per line; anything from the first tab on is ignored.
    std::shared_ptr<const TextAsset> dictionaryFile;
    // Set with the scene (optional): words the game never shows unless the player formed them,
    // one a line (a maintained profanity list). They stay playable.
    std::shared_ptr<const TextAsset> unshownFile;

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
    // A word to show unprompted (the word of the day, the log's sample): one draw like
    // RandomWord, then the first entry from there on, in list order, that is not unshown and
    // holds a letter; empty when none does. It
    // draws exactly as often as RandomWord, so the rules' stream stays as it was.
    std::string RandomShownWord() const;
    // The same, drawn from `stream`: the log's sample draws from the cosmetic one, so loading a
    // list deals no letter differently.
    std::string RandomShownWord(Random& stream) const;
    // False for a word on the unshown list.
    bool IsShowable(std::string_view word) const;

    // The entries, in list order.
    const WordSet& Words() const { return words; }
    const std::deque<std::string>& LetterPool() const { return letterPool; }
    // Puts back a pool kept from an earlier run, front first; `next` follows its front.
    void RestoreLetterPool(const std::vector<std::string>& pool);
    // Names the list's entries (in list order) with 16 hex digits, so a game kept for one list
    // is not played on with another.
    const std::string& Fingerprint() const { return fingerprint; }

    // The one lower-case conversion used for loading and for lookups.
    static std::string ToLower(std::string_view text);
    // True when `word` holds a character a tile can show.
    static bool HasLetter(std::string_view word);

private:
    void Prep();
    void PopulateLetterPool();
    static bool IsOk(std::string_view letter);

    // Every entry once, in list order; a set, since each word would only map to itself.
    WordSet words;
    WordSet unshown;
    std::deque<std::string> letterPool;
    std::string next;
    std::string fingerprint;

    // The indices into `words` of the entries that hold at least one letter: only these refill
    // the pool, so a refill always adds a letter and a letter is never taken from an empty pool.
    std::vector<std::uint32_t> letterEntries;
};

} // namespace zuno
