// The word list loader: whatever the file holds, every line it read is an entry that answers
// IsWord, the entries are exactly the distinct lines, and blocks draw only letters.
#include <set>
#include <string>
#include <string_view>

#include "FuzzScratch.h"
#include "platform/core/Engine.h"
#include "platform/core/TextAsset.h"
#include "play/Utf8.h"
#include "play/WordDictionary.h"

namespace {

std::string_view Trim(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The entries the file should give, read line by line independently of the loader.
std::set<std::string> ExpectedEntries(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::set<std::string> expected;
    while (true) {
        const auto end = text.find('\n');
        const std::string line = zuno::WordDictionary::ToLower(Trim(text.substr(0, end)));
        expected.insert(line.substr(0, line.find('\t')));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return expected;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuno;
    // The letter draws use the engine's random stream; the log it silences is the engine's.
    static Engine engine{EngineConfig{}};
    fuzz::SilenceLog();
    const std::string text = fuzz::Text(data, size);
    WordDictionary dictionary;
    dictionary.dictionaryFile = TextAsset::FromString(text);
    dictionary.Awake();

    const WordSet& words = dictionary.Words();
    const std::set<std::string> expected = ExpectedEntries(text);
    fuzz::Require(words.Size() == expected.size(), "the entry count is not the number of distinct lines");
    bool anyLetter = false;
    for (std::size_t i = 0; i < words.Size(); ++i) {
        const std::string entry(words[i]);
        fuzz::Require(expected.count(entry) == 1, "an entry that is no line of the file");
        fuzz::Require(dictionary.IsWord(entry), "a counted entry does not answer IsWord");
        anyLetter = anyLetter || WordDictionary::HasLetter(entry);
    }
    for (const std::string& line : expected) fuzz::Require(dictionary.IsWord(line), "a line of the file is no word");

    // New blocks take letters from the pool: each one is a single letter, or none when no
    // entry holds one.
    for (int i = 0; i < 12; ++i) {
        const std::string letter = dictionary.GetRandomLetter(true);
        if (!anyLetter) {
            fuzz::Require(letter.empty(), "a letter from a list without letters");
            continue;
        }
        fuzz::Require(Utf8::CharacterCount(letter) == 1 && Utf8::IsLetter(letter), "a drawn letter is not one letter");
        fuzz::Require(dictionary.GetNext() == dictionary.GetRandomLetter(false),
                      "the next letter is not the one drawn next");
    }
    return 0;
}
