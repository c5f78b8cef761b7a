/*
 * Builds small word lists in memory, loads them through a dictionary component in a short-lived
 * TestWorld, and checks what comes out: the entries, the answers of IsWord, the two log lines, the
 * random words and the letter pool. Loading is part of creating the object, so tests can look at
 * the log and the entries as soon as MakeDictionary returns. Random draws come from shared streams
 * that a world's seed positions, so tests comparing draws build one world, let it go, and build
 * another with the same seed. Two tests read word files from the build directory instead, and one
 * exercises TextAsset by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/TextAsset.h"
#include "play/WordDictionary.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

using testkit::TestWorld;

// A dictionary object built the way a scene builds it: the list is set before creation runs.
WordDictionary* MakeDictionary(TestWorld& world, std::shared_ptr<const TextAsset> file) {
    // Creation is held back until this scope closes on return. Without it the component would be
    // created before its list is assigned and would load nothing.
    ConstructionScope scope(world.scene());
    auto* dictionary = CreateGameObject("Dictionary")->AddComponent<WordDictionary>();
    dictionary->dictionaryFile = std::move(file);
    return dictionary;
}

WordDictionary* MakeDictionary(TestWorld& world, const std::string& text) {
    return MakeDictionary(world, TextAsset::FromString(text));
}

std::set<std::string> Entries(const WordDictionary& dictionary) {
    std::set<std::string> entries;
    for (std::size_t i = 0; i < dictionary.Words().Size(); ++i) entries.emplace(dictionary.Words()[i]);
    return entries;
}

// Puts the bytes in order so that two strings made of the same letters compare equal, whatever
// order they were dealt in: "bca" and "cab" both give "abc".
std::string Sorted(std::string letters) {
    std::sort(letters.begin(), letters.end());
    return letters;
}

// Joins the pool front to back, so the result also records the order in which the letters will be
// dealt.
std::string Joined(const std::deque<std::string>& pool) {
    std::string all;
    for (const auto& letter : pool) all += letter;
    return all;
}

struct LoadCase {
    const char* name;
    std::string text;
    std::set<std::string> entries;
    std::vector<std::string> accepted;
    std::vector<std::string> refused;
};

TEST(WordDictionary, LoadingNormalisesEveryLine) {
    // A line is trimmed before it is cut at its first tab. "\tsecond\tthird" therefore yields
    // "second" rather than an empty word, while " cat \tx" becomes "cat \tx" and then "cat ",
    // whose trailing space now sits inside the entry and makes plain "cat" a miss.
    const std::vector<LoadCase> cases = {
        {"MixedCaseWithColumnThenSameWord",
         "Apple\tnoun\tfruit\napple",
         {"apple"},
         {"apple", "APPLE", "aPpLe"},
         {"noun"}},
        {"CrLfLikeLf", "cat\r\ndog\r\nbird", {"cat", "dog", "bird"}, {"cat", "DOG", "bird"}, {"cat\r"}},
        {"SpaceBeforeTabStays", " cat \tx", {"cat "}, {}, {"cat", "x"}},
        {"LeadingTabIsTrimmed", "\tsecond\tthird", {"second"}, {"second"}, {"third"}},
        {"FinalLineFeedAddsTheEmptyWord", "cat\n", {"cat", ""}, {"cat"}, {"ca", "cats"}},
        {"BlankLinesCountOnce", "cat\n   \n\t\ndog", {"cat", "", "dog"}, {"dog"}, {" "}},
        {"NonAsciiIsLowerCasedToo", "ÉCLAIR\nNAÏVE", {"éclair", "naïve"}, {"Éclair", "NAÏVE"}, {"eclair"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        WordDictionary* dictionary = MakeDictionary(world, c.text);
        // Comparing the whole set also catches entries that should not be there, which the IsWord
        // checks below could miss.
        EXPECT_EQ(Entries(*dictionary), c.entries);
        for (const auto& word : c.accepted) EXPECT_TRUE(dictionary->IsWord(word)) << word;
        for (const auto& word : c.refused) EXPECT_FALSE(dictionary->IsWord(word)) << word;
    }
}

TEST(WordDictionary, LoadingLogsTheCountAndASample) {
    TestWorld world;
    // Four lines give three words, because "Cat" and "cat" fold into one entry and "animal" is cut
    // off with its tab.
    WordDictionary* dictionary = MakeDictionary(world, "Cat\ncat\ndog\tanimal\nemu");
    const auto& lines = world.log().Lines();
    // Has to stop the test on failure: with fewer than two lines the subtraction below would wrap
    // around.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "Loaded dictionary of 3 words.");
    const std::string& sample = lines.back();
    ASSERT_EQ(sample.rfind("Random word sample: '", 0), 0u) << sample;
    ASSERT_EQ(sample.back(), '\'');
    // The prefix up to and including the opening quote is 21 characters, and the closing quote is
    // one more. For 'cat' the line is 25 long, so this takes 3 characters from position 21.
    const std::string word = sample.substr(21, sample.size() - 22);
    EXPECT_TRUE(dictionary->IsWord(word)) << sample;
}

// The log's sample is no rule: loading a list leaves the rules' stream where a seed put it, and the
// sample comes from the cosmetic one.
TEST(WordDictionary, TheSampleDrawsFromTheCosmeticStreamAlone) {
    for (const std::uint64_t seed : {1u, 7u, 12345u}) {
        float rulesAfterLoading = 0, cosmeticAfterLoading = 0;
        {
            TestWorld world(seed);
            MakeDictionary(world, "apple\nbanana\ncherry\ndate\nelder\n");
            // The next value of a stream shows where loading left it, so these draws must come
            // before anything else uses the streams.
            rulesAfterLoading = Random::Shared().Value();
            cosmeticAfterLoading = Random::Cosmetic().Value();
        }
        // Same seed but no dictionary, which gives the values the streams yield when nothing has
        // been loaded.
        TestWorld untouched(seed);
        EXPECT_EQ(rulesAfterLoading, Random::Shared().Value()) << "seed " << seed;
        EXPECT_NE(cosmeticAfterLoading, Random::Cosmetic().Value()) << "seed " << seed;
    }
}

TEST(WordDictionary, MissingListLoadsNothingAndDealsNothing) {
    TestWorld world;
    // The typed null selects the overload taking a file; a bare nullptr would fit the text
    // overload as well and be ambiguous.
    WordDictionary* dictionary = MakeDictionary(world, std::shared_ptr<const TextAsset>());
    EXPECT_TRUE(world.log().Contains("Loaded dictionary of 0 words."));
    EXPECT_TRUE(world.log().Contains("Random word sample: ''"));
    EXPECT_FALSE(dictionary->IsWord("cat"));
    EXPECT_EQ(dictionary->RandomWord(), "");
    EXPECT_EQ(dictionary->GetRandomLetter(true), "");
    EXPECT_TRUE(dictionary->LetterPool().empty());
}

TEST(WordDictionary, RandomWordIsUniformOverEntries) {
    TestWorld world(7);
    WordDictionary* dictionary = MakeDictionary(world, "ant\nbee\ncow");
    std::map<std::string, int> seen;
    for (int i = 0; i < 3000; ++i) ++seen[dictionary->RandomWord()];
    ASSERT_EQ(seen.size(), 3u);
    // The expected count is 3000 / 3 = 1000 with a standard deviation near 26, so a margin of 120
    // is more than four deviations wide.
    for (const auto& [word, count] : seen) EXPECT_NEAR(count, 1000, 120) << word;
}

TEST(WordDictionary, PoolDealsEachDrawnWordCompletelyInShuffledOrder) {
    TestWorld world(3);
    WordDictionary* dictionary = MakeDictionary(world, "cab\nflute");
    auto isOneWord = [](const std::string& pool) {
        return Sorted(pool) == Sorted("cab") || Sorted(pool) == Sorted("flute");
    };
    // Passing false peeks: it fills an empty pool but leaves the letter in place, so a complete
    // word can be seen here.
    dictionary->GetRandomLetter(false);
    EXPECT_TRUE(isOneWord(Joined(dictionary->LetterPool()))) << "the first request fills the pool";

    std::set<std::string> orders;
    for (int take = 0; take < 400; ++take) {
        // Must be read before the take below, since taking the last letter refills the pool at
        // once and its size then says nothing about the old word.
        const bool lastLetter = dictionary->LetterPool().size() == 1;
        const std::string peeked = dictionary->GetRandomLetter(false);
        ASSERT_EQ(dictionary->GetRandomLetter(true), peeked) << "peeking does not change the coming letter";
        // The pool is never left empty, and `next` names its front.
        ASSERT_FALSE(dictionary->LetterPool().empty());
        EXPECT_EQ(dictionary->GetNext(), dictionary->LetterPool().front());
        if (lastLetter) {
            // Taking the last letter refilled the pool with exactly one word's letters.
            const std::string pool = Joined(dictionary->LetterPool());
            EXPECT_TRUE(isOneWord(pool)) << pool;
            orders.insert(pool);
        }
    }
    // Without shuffling there could be at most two orders, "cab" and "flute". The 400 takes use up
    // about a hundred words of three or five letters, ample for more than four orders to appear.
    EXPECT_GT(orders.size(), 4u) << "the letters of a drawn word are shuffled";
}

TEST(WordDictionary, RefillKeepsLettersOnlyAndSkipsEntriesWithoutAny) {
    {
        // The empty word, digits and punctuation can never refill the pool, so it is never empty.
        TestWorld world(5);
        WordDictionary* dictionary = MakeDictionary(world, "\n123\n'-'\ndon't\n\t\n");
        // The four are "", "123", "'-'" and "don't"; the first line, the tab line and the piece
        // after the final line feed all collapse into the one empty word.
        EXPECT_EQ(dictionary->Words().Size(), 4u) << "they are still entries";
        for (int take = 0; take < 40; ++take) {
            const std::string letter = dictionary->GetRandomLetter(true);
            ASSERT_TRUE(letter == "d" || letter == "o" || letter == "n" || letter == "t") << "'" << letter << "'";
            for (const auto& pooled : dictionary->LetterPool())
                EXPECT_NE(std::string("dont").find(pooled), std::string::npos);
            // "don't" loses its apostrophe, so a refill brings four letters, and a new word is not
            // added on top of an old one.
            EXPECT_LE(dictionary->LetterPool().size(), 4u);
        }
    }
    // A list where no entry holds a letter deals nothing, and the pool stays empty.
    TestWorld lettersNowhere;
    WordDictionary* empty = MakeDictionary(lettersNowhere, "\n123\n'-'\n");
    // The request has to give up and return an empty letter here; redrawing until an entry with
    // letters turned up would not end.
    EXPECT_EQ(empty->GetRandomLetter(true), "");
    EXPECT_EQ(empty->GetRandomLetter(false), "");
    EXPECT_TRUE(empty->LetterPool().empty());
}

TEST(WordDictionary, NonAsciiLettersAreDealtWhole) {
    TestWorld world;
    WordDictionary* dictionary = MakeDictionary(world, "ÉTÉ");
    std::multiset<std::string> letters;
    // Three takes use up exactly one dealing of the word. Splitting by bytes would yield halves of
    // "é", which is two bytes in UTF-8. A multiset ignores the shuffle but still counts "é" twice.
    for (int take = 0; take < 3; ++take) letters.insert(dictionary->GetRandomLetter(true));
    EXPECT_EQ(letters, (std::multiset<std::string>{"é", "é", "t"}));
}

TEST(WordDictionary, ALeadingByteOrderMarkIsNoPartOfTheFirstWord) {
    TestWorld world;
    WordDictionary* dictionary = MakeDictionary(world, "\xEF\xBB\xBF"
                                                       "été\ncat\n");
    EXPECT_EQ(Entries(*dictionary), (std::set<std::string>{"été", "cat", ""}));
    EXPECT_TRUE(dictionary->IsWord("ÉTÉ"));
    // Only at the very start is it a mark; elsewhere it stays part of its line.
    WordDictionary* later = MakeDictionary(world, "cat\n\xEF\xBB\xBF"
                                                  "dog\n");
    // The entry still carries the three mark bytes before "dog". The literal is split there
    // because "d" is a hex digit and would otherwise be read as part of the \xBF escape.
    EXPECT_FALSE(later->IsWord("dog"));
}

TEST(WordDictionary, ShippedListLoads) {
    std::string error;
    auto file = TextAsset::Load(ZUNO_BINARY_DIR "/bin/content/words.txt", &error);
    ASSERT_TRUE(file) << error;
    // Counting line feeds makes the size check below depend on the list having no repeated words
    // and no blank lines.
    const auto lines = static_cast<std::size_t>(std::count(file->text.begin(), file->text.end(), '\n'));

    TestWorld world;
    WordDictionary* dictionary = MakeDictionary(world, file);
    // One entry per line, and the empty piece after the final line feed.
    EXPECT_EQ(dictionary->Words().Size(), lines + 1);
    for (const char* word : {"cat", "Dog", "PLANET", "puzzle"}) EXPECT_TRUE(dictionary->IsWord(word)) << word;
    for (const char* word : {"qzxv", "cats'", "planett", "cat dog"}) EXPECT_FALSE(dictionary->IsWord(word)) << word;
}

TEST(TextAsset, LoadNamesThePathOfAMissingOrUnreadableFile) {
    // The second path exists but is a directory, so it covers a file that cannot be read as
    // opposed to one that is absent.
    for (const std::string& path : {std::string("/nonexistent/zuno/words.txt"), std::string(ZUNO_BINARY_DIR)}) {
        std::string error;
        EXPECT_EQ(TextAsset::Load(path, &error), nullptr);
        EXPECT_NE(error.find("'" + path + "'"), std::string::npos) << error;
        // The error argument is optional; failure is still reported by the null result.
        EXPECT_EQ(TextAsset::Load(path, nullptr), nullptr);
    }
    const auto inline_ = TextAsset::FromString("a\nb", "test list");
    EXPECT_EQ(inline_->text, "a\nb");
    EXPECT_EQ(inline_->path, "test list");
}

// Words on the unshown list stay playable but are never what the game shows unprompted (the
// log's sample), and holding them back takes not one more draw from the rules' stream: the same
// seed deals the same letters with or without the list.
TEST(WordDictionary, TheSampleSkipsUnshownWordsWithoutAnExtraDraw) {
    // Five entries, counting the empty one after the final line feed, and any of them can be drawn
    // as the sample.
    const std::string list = "apple\norgy\nsexy\nzebra\n";
    int heldBack = 0;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        std::string drawn, openLetters;
        {
            TestWorld plain(seed);
            WordDictionary* open = MakeDictionary(plain, list);
            drawn = plain.log().Lines().back();
            for (int i = 0; i < 30; ++i) openLetters += open->GetRandomLetter(true);
        }
        TestWorld kept(seed);
        WordDictionary* clean = nullptr;
        {
            // Both files must be set before creation, and MakeDictionary sets just one, so the
            // scope is opened by hand.
            ConstructionScope scope(kept.scene());
            clean = CreateGameObject("Dictionary")->AddComponent<WordDictionary>();
            clean->dictionaryFile = TextAsset::FromString(list);
            // The capital in "Sexy" checks that this list is matched without regard to case.
            clean->unshownFile = TextAsset::FromString("orgy\nSexy\n");
        }
        const std::string sample = kept.log().Lines().back();
        // A clean word is shown as drawn; a held-back one (or the empty entry of the final line
        // feed) gives way to the next clean entry in list order.
        if (drawn == "Random word sample: 'apple'" || drawn == "Random word sample: 'zebra'") {
            EXPECT_EQ(sample, drawn);
        } else if (drawn == "Random word sample: ''") {
            // The empty entry is last, so the search for a replacement wraps round to the start of
            // the list.
            EXPECT_EQ(sample, "Random word sample: 'apple'");
        } else {
            // From "orgy" the next entry, "sexy", is held back too, so both end at "zebra".
            EXPECT_EQ(sample, "Random word sample: 'zebra'") << drawn;
        }
        heldBack += drawn == "Random word sample: 'orgy'" || drawn == "Random word sample: 'sexy'" ? 1 : 0;
        EXPECT_TRUE(clean->IsWord("orgy")) << "still playable";
        std::string cleanLetters;
        for (int i = 0; i < 30; ++i) cleanLetters += clean->GetRandomLetter(true);
        // One extra draw from the rules' stream while choosing the sample would shift the letters
        // that follow.
        EXPECT_EQ(cleanLetters, openLetters) << "seed " << seed;
    }
    EXPECT_GT(heldBack, 0) << "some seed must draw a held-back word for this test to mean something";
}

// The list built with the game holds the words a child should not be greeted with, and its
// licence ships beside it.
TEST(WordDictionary, TheBuiltUnshownListHoldsTheProfanityListAndItsLicence) {
    std::string error;
    auto unshown = TextAsset::Load(ZUNO_BINARY_DIR "/bin/content/unshown.txt", &error);
    ASSERT_TRUE(unshown) << error;
    // The line feeds around each word match whole lines only, and the one put before the text lets
    // the first line match too.
    for (const char* word : {"\norgy\n", "\norgies\n", "\nnude\n"})
        EXPECT_NE(("\n" + unshown->text).find(word), std::string::npos) << word;
    EXPECT_EQ(("\n" + unshown->text).find("\ncat\n"), std::string::npos);
    std::ifstream licence(ZUNO_BINARY_DIR "/bin/content/LICENSE-naughty-words.txt");
    std::string first;
    std::getline(licence, first);
    // If the licence file cannot be opened, the line stays empty and this check fails.
    EXPECT_NE(first.find("Attribution 4.0"), std::string::npos) << first;
}

} // namespace
} // namespace zuno
