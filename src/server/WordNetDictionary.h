#pragma once
#include "server/MappedFile.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zuno::server {

// One headword and its definitions grouped by part of speech, as the definitions answer lists them.
struct DefinitionEntry {
    struct Meaning {
        std::string partOfSpeech;
        std::vector<std::string> definitions;
    };
    std::string word;
    std::vector<Meaning> meanings;
};

// English definitions from the WordNet 3.0 database files. The four index files are read at start
// into a sorted lemma table; the data files stay mapped and a gloss is read only when asked for.
// Inflected forms reach their lemma through the exception lists and the detachment rules.
class WordNetDictionary {
public:
    enum PartOfSpeech {
        Noun,
        Verb,
        Adjective,
        Adverb,
        PartCount
    };

    // Throws std::runtime_error when a file of the database is missing or unreadable.
    explicit WordNetDictionary(const std::string& directory);

    // Every entry for the word and the lemmas it is an inflection of; empty when none is known or
    // the word is not made of letters alone. Case is ignored.
    std::vector<DefinitionEntry> Define(std::string_view word) const;
    // Lemmas the word may be a form of in one part of speech, the word itself first when it is one.
    std::vector<std::string> BaseForms(const std::string& word, PartOfSpeech part) const;
    std::size_t LemmaCount() const;

    static constexpr std::size_t maxWordLength = 64;

private:
    struct IndexEntry {
        std::uint32_t lemmaStart;
        std::uint32_t lemmaLength;
        std::uint32_t firstSynset;
        std::uint32_t synsetCount;
    };
    struct PartData {
        std::string lemmas;
        std::vector<IndexEntry> entries;
        std::vector<std::uint32_t> synsets;
        std::unordered_map<std::string, std::vector<std::string>> exceptions;
        MappedFile data;
    };

    static void LoadIndex(const std::string& path, PartData& part);
    static void LoadExceptions(const std::string& path, PartData& part);
    const IndexEntry* Find(const PartData& part, std::string_view lemma) const;
    std::string Gloss(const PartData& part, std::uint32_t offset) const;

    std::array<PartData, PartCount> parts;
};

} // namespace zuno::server
