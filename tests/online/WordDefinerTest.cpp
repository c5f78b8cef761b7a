/*
 * Checks the word lookup panel end to end against a local HTTP server that answers with canned
 * dictionary JSON. DefinerWorld builds the panel once per test, and Define sends a word through
 * it, waits for the answer and hands back the text then in the field. A usable reply changes the
 * text and shows the visuals; other replies must leave both alone. Several entries, meanings or
 * definitions make the result a random pick, so those tests repeat the lookup and judge the
 * collected texts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "OnlineWorld.h"
#include "online/WordDefiner.h"
#include "presentation/Appearer.h"

namespace zuno {
namespace {

using testkit::HttpsFixture;
using testkit::OnlineWorld;

struct DefinerWorld : OnlineWorld {
    WordDefiner* definer = nullptr;
    GameObject* visuals = nullptr;

    // The component references are filled in after AddComponent, so they have to be in place
    // before the Step below runs the first frame.
    explicit DefinerWorld(std::uint64_t seed = 1) : OnlineWorld({}, seed) {
        GameObject* panel = CreateGameObject("Definition");
        auto* appearer = panel->AddComponent<Appearer>();
        visuals = CreateGameObject("Visuals", &panel->transform());
        appearer->visuals = Ref(visuals);
        definer = panel->AddComponent<WordDefiner>();
        definer->field = Ref(visuals->AddComponent<TextRenderer>());
        definer->appearer = Ref(appearer);
        // A marker that no reply contains, so a test can tell an untouched field from a rewritten
        // one.
        definer->field->text = "before";
        world.Step(); // the panel starts hidden
    }
    // Settle has to succeed for failed replies as well, since the Unshown cases come through here
    // too. The text stays from one call to the next: a lookup that shows nothing returns whatever
    // was there before.
    std::string Define(const std::string& word) {
        definer->DefineWord(word);
        EXPECT_TRUE(Settle());
        world.Step();
        return definer->field->text;
    }
    bool Shown() const { return visuals->ActiveSelf(); }
};

const char* OneDefinition = R"([{"word":"Cat","phonetic":"/kat/","meanings":[
    {"partOfSpeech":"noun","definitions":[{"definition":"A small furry animal.","synonyms":[]}]}]}])";

TEST(WordDefiner, AsksForTheWordAndShowsHeadwordPartOfSpeechAndDefinition) {
    DefinerWorld w;
    w.server.Serve("/api/v2/entries/en_US/cat", OneDefinition);
    // The service's headword keeps its own case.
    EXPECT_EQ(w.Define("cat"), "Cat, noun, A small furry animal.");
    EXPECT_TRUE(w.Shown());
    ASSERT_EQ(w.server.Requests().size(), 1u);
    EXPECT_EQ(w.server.Requests()[0].target, "/api/v2/entries/en_US/cat");
    EXPECT_EQ(w.server.Requests()[0].method, "GET");
}

TEST(WordDefiner, SeveralEntriesAndMeaningsGiveDifferentDefinitionsAcrossLookups) {
    DefinerWorld w;
    w.server.Serve("/api/v2/entries/en_US/run", R"([
        {"word":"run","meanings":[{"partOfSpeech":"verb","definitions":[{"definition":"a"},{"definition":"b"}]},
                                  {"partOfSpeech":"noun","definitions":[{"definition":"c"}]}]},
        {"word":"RUN","meanings":[{"partOfSpeech":"noun","definitions":[{"definition":"d"}]}]}])");
    std::set<std::string> seen;
    for (int i = 0; i < 40; ++i) seen.insert(w.Define("run"));
    const std::set<std::string> all = {"run, verb, a", "run, verb, b", "run, noun, c", "RUN, noun, d"};
    // Equality works both ways: a mixed text such as "RUN, verb, a" fails it, and so does a
    // definition that never turns up in the 40 lookups.
    EXPECT_EQ(seen, all);
}

struct Unshown {
    // Also becomes the test's name suffix, so it must be unique and made of characters gtest
    // accepts there.
    const char* name;
    HttpsFixture::Reply reply;
};

// Cases print by name in test listings.
void PrintTo(const Unshown& c, std::ostream* out) { *out << c.name; }

class WordDefinerLeavesThePanel : public ::testing::TestWithParam<Unshown> {};

TEST_P(WordDefinerLeavesThePanel, Untouched) {
    DefinerWorld w;
    w.server.Serve("/api/v2/entries/en_US/zzz", GetParam().reply);
    EXPECT_EQ(w.Define("zzz"), "before");
    EXPECT_FALSE(w.Shown());
}

INSTANTIATE_TEST_SUITE_P(
    Answers, WordDefinerLeavesThePanel,
    ::testing::Values(Unshown{"NoEntries", {200, "[]"}},
                      Unshown{"EmptyMeanings", {200, R"([{"word":"zzz","meanings":[]}])"}},
                      // The chosen meaning has no definitions, though the other one does.
                      Unshown{"EmptyDefinitionsInTheOnlyMeaning",
                              {200, R"([{"word":"zzz","meanings":[{"partOfSpeech":"noun","definitions":[]}]}])"}},
                      Unshown{"NotFound", {404, R"({"title":"No Definitions Found"})"}},
                      Unshown{"ObjectInsteadOfArray", {200, R"({"title":"odd"})"}},
                      Unshown{"NotJson", {200, "<html>"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WordDefiner, AMeaningWithoutDefinitionsShowsNothingEvenWhenAnotherHasOne) {
    // Over many lookups, the one meaning with a definition shows and the empty one never does.
    DefinerWorld w;
    w.server.Serve("/api/v2/entries/en_US/dog", R"([{"word":"dog","meanings":[
        {"partOfSpeech":"noun","definitions":[]},{"partOfSpeech":"verb","definitions":[{"definition":"follow"}]}]}])");
    int shown = 0, untouched = 0;
    for (int i = 0; i < 30; ++i) {
        // Without this reset, an empty pick after a successful one would still read "dog, verb,
        // follow" and count as shown.
        w.definer->field->text = "before";
        const std::string text = w.Define("dog");
        if (text == "before")
            ++untouched;
        else if (text == "dog, verb, follow")
            ++shown;
    }
    // A third text, such as a headword with no definition behind it, would land in neither count
    // and bring the sum below 30.
    EXPECT_EQ(shown + untouched, 30);
    EXPECT_GT(shown, 0);
    EXPECT_GT(untouched, 0);
}

TEST(WordDefiner, TheDrawsComeFromTheCosmeticStream) {
    DefinerWorld w;
    w.server.Serve("/api/v2/entries/en_US/run", R"([{"word":"run","meanings":[
        {"partOfSpeech":"verb","definitions":[{"definition":"a"},{"definition":"b"}]}]}])");
    // A copy taken before the lookups. If they drew from the shared stream, it would have moved on
    // and its next value would no longer match the copy's.
    Random before = Random::Shared();
    w.Define("run");
    w.Define("run");
    EXPECT_EQ(before.Value(), Random::Shared().Value());
}

} // namespace
} // namespace zuno
