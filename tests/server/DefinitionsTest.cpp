// Definitions from the WordNet files Debian installs, directly and over HTTPS.
#include "HttpsFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace zuno::server;
using namespace zuno::server::test;

namespace {

// Looks words up in two ways: directly through Define on one shared WordNetDictionary, and then
// through an HTTPS server that the fixture starts with that same dictionary. The direct tests pin
// down which lemma leads, which parts of speech come with it and which input finds nothing; the
// HTTPS tests check that these results reach the JSON answer or turn into a 404. The tests use
// real WordNet files from the folder below, so the expected counts and texts depend on that data.
const std::string wordnetDir = "/usr/share/wordnet";

// The function-local static loads the files on the first call and shares the result afterwards. If
// loading throws, nothing is kept and the next call tries again.
std::shared_ptr<const WordNetDictionary> Dictionary() {
    static const auto dictionary = std::make_shared<const WordNetDictionary>(wordnetDir);
    return dictionary;
}

// The pointer refers into the caller's vector, so that vector must outlive it. Null means the word
// is absent; check for it before dereferencing.
const DefinitionEntry* EntryOf(const std::vector<DefinitionEntry>& entries, const std::string& word) {
    for (const DefinitionEntry& e : entries) {
        if (e.word == word) return &e;
    }
    return nullptr;
}

std::vector<std::string> Parts(const DefinitionEntry& entry) {
    std::vector<std::string> parts;
    for (const auto& m : entry.meanings) parts.push_back(m.partOfSpeech);
    return parts;
}

TEST(DefinitionsTest, AWordWithSeveralPartsOfSpeech) {
    const auto entries = Dictionary()->Define("dog");
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries[0].word, "dog");
    EXPECT_EQ(Parts(entries[0]), (std::vector<std::string>{"noun", "verb"}));
    const auto& nouns = entries[0].meanings[0].definitions;
    EXPECT_EQ(nouns.size(), 7u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(nouns[0].rfind("a member of the genus Canis", 0), 0u) << nouns[0];
    for (const auto& meaning : entries[0].meanings) {
        for (const std::string& definition : meaning.definitions) {
            EXPECT_EQ(definition.find('"'), std::string::npos)
                << "examples are not part of a definition: " << definition;
        }
    }
}

TEST(DefinitionsTest, InflectedFormsReachTheirLemma) {
    struct Case {
        const char* asked;
        const char* lemma;
        const char* part;
    };
    for (const Case& c : {Case{"dogs", "dog", "noun"}, Case{"ran", "run", "verb"}, Case{"geese", "goose", "noun"},
                          Case{"boxes", "box", "noun"}, Case{"happier", "happy", "adjective"},
                          Case{"running", "run", "verb"}, Case{"DOGS", "dog", "noun"}}) {
        const auto entries = Dictionary()->Define(c.asked);
        const DefinitionEntry* entry = EntryOf(entries, c.lemma);
        // A fatal assertion, because the next line dereferences the entry.
        ASSERT_NE(entry, nullptr) << c.asked;
        const auto parts = Parts(*entry);
        EXPECT_NE(std::find(parts.begin(), parts.end(), c.part), parts.end()) << c.asked;
    }
}

TEST(DefinitionsTest, TheAskedWordLeadsWhenItIsALemmaItself) {
    const auto entries = Dictionary()->Define("running"); // a noun and an adjective of its own, and a form of run
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[0].word, "running");
    EXPECT_NE(EntryOf(entries, "run"), nullptr);
}

TEST(DefinitionsTest, UnknownWordsAndWordsWithoutLettersFindNothing) {
    // A known word inside the input is not enough: "dog!" and "do g" must find nothing, and
    // neither must the UTF-8 bytes of a non-ASCII letter.
    for (const char* word : {"qzxvbn", "", "123", "dog!", "do g", "-", "d\xc3\xb6g"}) {
        EXPECT_TRUE(Dictionary()->Define(word).empty()) << word;
    }
    EXPECT_TRUE(Dictionary()->Define(std::string(65, 'a')).empty());
}

TEST(DefinitionsTest, AMissingDatabaseIsReported) {
    EXPECT_THROW(WordNetDictionary("/nonexistent"), std::runtime_error);
}

template <typename Kind>
class DefinitionsHttpsTest : public HttpsFixture<Kind> {
protected:
    // The base class depends on the template parameter, so its members are reachable only through
    // this->.
    void SetUp() override { this->Start({}, Dictionary()); }
};
TYPED_TEST_SUITE(DefinitionsHttpsTest, testing::Types<SqliteKind>, KindNames);

TYPED_TEST(DefinitionsHttpsTest, AnswersInTheDictionaryServiceShape) {
    const auto [status, body] = this->Get("/api/v2/entries/en_US/dogs");
    ASSERT_EQ(status, 200);
    const nlohmann::json answer = nlohmann::json::parse(body);
    ASSERT_TRUE(answer.is_array());
    EXPECT_EQ(answer[0]["word"], "dog");
    EXPECT_EQ(answer[0]["meanings"][0]["partOfSpeech"], "noun");
    EXPECT_TRUE(answer[0]["meanings"][0]["definitions"][0]["definition"].is_string());
    // Dogs is answered under its lemma, with the noun before the verb as in the direct lookup.
    EXPECT_EQ(answer[0]["meanings"][1]["partOfSpeech"], "verb");
}

TYPED_TEST(DefinitionsHttpsTest, UnknownWordsAndWordsWithoutLettersAre404) {
    // The last word decodes to two dots, which must be answered as a word without letters and not
    // resolved as a path step.
    for (const char* word : {"qzxvbn", "1234", "%2E%2E"}) {
        EXPECT_EQ(this->Get(std::string("/api/v2/entries/en_US/") + word).first, 404) << word;
    }
}

} // namespace
