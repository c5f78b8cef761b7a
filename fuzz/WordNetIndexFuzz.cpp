// The WordNet index reader: the input is a noun index, a noun data file and a noun exception
// list, separated by NUL bytes (the other parts of speech are empty). The database either loads
// or is refused with std::runtime_error; a loaded one counts one lemma per entry line, and every
// lemma and exception asked for gives entries that all hold definitions, never a crash.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzScratch.h"
#include "server/WordNetDictionary.h"

namespace {

std::vector<std::string> Pieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (pieces.size() < 2) {
        const std::size_t end = text.find('\0', start);
        if (end == std::string::npos) break;
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    pieces.push_back(text.substr(std::min(start, text.size())));
    pieces.resize(3);
    return pieces;
}

// The first word of each line that is not part of the licence header.
std::vector<std::string> FirstWords(std::string_view text, bool skipHeader) {
    std::vector<std::string> words;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        if (!line.empty() && !(skipHeader && line.front() == ' '))
            words.emplace_back(line.substr(0, std::min(line.find(' '), line.size())));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zuno;
    using zuno::server::WordNetDictionary;
    const std::vector<std::string> pieces = Pieces(fuzz::Text(data, size));
    const std::filesystem::path folder = fuzz::FreshFolder();
    for (const char* part : {"noun", "verb", "adj", "adv"}) {
        const bool noun = std::string_view(part) == "noun";
        fuzz::WriteFile(folder / (std::string("index.") + part), noun ? pieces[0] : "");
        fuzz::WriteFile(folder / (std::string("data.") + part), noun ? pieces[1] : "");
        fuzz::WriteFile(folder / (std::string(part) + ".exc"), noun ? pieces[2] : "");
    }
    std::unique_ptr<WordNetDictionary> dictionary;
    try {
        dictionary = std::make_unique<WordNetDictionary>(folder.string());
    } catch (const std::runtime_error&) {
        return 0;
    }
    std::vector<std::string> asked = FirstWords(pieces[0], true);
    fuzz::Require(dictionary->LemmaCount() == asked.size(), "the lemma count is not the number of entry lines");
    for (const std::string& word : FirstWords(pieces[2], false)) asked.push_back(word);
    for (const std::string& word : asked) {
        for (const auto& entry : dictionary->Define(word)) {
            fuzz::Require(!entry.word.empty() && !entry.meanings.empty(), "an entry without meanings");
            for (const auto& meaning : entry.meanings)
                fuzz::Require(!meaning.definitions.empty(), "a meaning without definitions");
        }
        dictionary->BaseForms(word, WordNetDictionary::Noun);
    }
    return 0;
}
