#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zuno {

// The dictionary service's answer, wrapped as {"words": [...]} so that its top-level array
// reads as one record. Members the game does not use are ignored.
struct WordDefinition {
    std::string definition;
};

struct WordMeaning {
    std::string partOfSpeech;
    std::vector<WordDefinition> definitions;
};

struct WordOption {
    std::string word;
    std::vector<WordMeaning> meanings;
};

struct DefinitionData {
    std::vector<WordOption> words;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WordDefinition, definition)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WordMeaning, partOfSpeech, definitions)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WordOption, word, meanings)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(DefinitionData, words)

} // namespace zuno
