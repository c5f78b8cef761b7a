// The daily game's rules: the day's text, its seed, its board's name, the streak over calendar
// days and what a finished daily game records and submits.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "online/ScoreManager.h"
#include "platform/core/Device.h"
#include "platform/store/Preferences.h"
#include "play/DailyCard.h"
#include "play/DailyGame.h"
#include "play/Score.h"
#include "protocol/FieldRules.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {
namespace {

// One text and whether it must parse; a valid one must also format back to exactly the same
// characters.
struct DateCase {
    const char* text;
    bool valid;
};

class DailyDate : public testing::TestWithParam<DateCase> {};

TEST_P(DailyDate, OnlyRealDaysWrittenAsYearMonthDayAreRead) {
    const DateCase& c = GetParam();
    const auto day = Daily::ParseDate(c.text);
    EXPECT_EQ(day.has_value(), c.valid) << c.text;
    // A refused text leaves the optional empty, so the round trip is checked only when there is a
    // day to dereference.
    if (day) {
        EXPECT_EQ(Daily::FormatDate(*day), c.text);
    }
}

// The leap day rows cover the century rule: 2000 divides by 400 and has a 29 February, 1900
// divides only by 100 and has none. The last rows keep the shape strict: "+026-12-26" has the
// right length, but a lenient number reader would take the sign as part of the year.
INSTANTIATE_TEST_SUITE_P(
    Texts, DailyDate,
    testing::Values(DateCase{"2026-12-26", true}, DateCase{"2024-02-29", true}, DateCase{"2000-02-29", true},
                    DateCase{"2026-12-31", true}, DateCase{"2026-02-30", false}, DateCase{"2025-02-29", false},
                    DateCase{"1900-02-29", false}, DateCase{"2026-13-01", false}, DateCase{"2026-00-10", false},
                    DateCase{"2026-04-31", false}, DateCase{"2026-12-00", false}, DateCase{"26-12-2026", false},
                    DateCase{"", false}, DateCase{"2026-1-01", false}, DateCase{"2026/12/26", false},
                    DateCase{" 2026-12-26", false}, DateCase{"2026-12-26 ", false}, DateCase{"2026-12-2x", false},
                    DateCase{"+026-12-26", false}));

// FNV-1a of the day's bytes: the published values for "" and "a" check the function itself, and
// the days are pinned, since every player's game of that day hangs on them.
struct SeedCase {
    const char* date;
    std::uint64_t seed;
};

class DailySeed : public testing::TestWithParam<SeedCase> {};

TEST_P(DailySeed, IsTheFnv1a64OfTheDaysText) { EXPECT_EQ(Daily::Seed(GetParam().date), GetParam().seed); }

INSTANTIATE_TEST_SUITE_P(Days, DailySeed,
                         testing::Values(SeedCase{"", 0xcbf29ce484222325ull}, SeedCase{"a", 0xaf63dc4c8601ec8cull},
                                         SeedCase{"2026-12-26", 0x1861a34c13461494ull},
                                         SeedCase{"2026-12-27", 0x1861a44c13461647ull},
                                         SeedCase{"2027-01-01", 0xe5c0a5a908bce7e8ull},
                                         SeedCase{"2024-02-29", 0xb82e8982d744d56cull}));

// FNV-1a xors each byte in before multiplying by an odd prime, so texts that differ only in their
// last byte cannot collide. Going from '6' to '7' here moves the seed by exactly one prime:
// 0x1861a34c13461494 plus 0x100000001b3 is 0x1861a44c13461647. The second pair crosses a year's
// end, where several bytes change at once.
TEST(DailySeed, NeighbouringDaysDealDifferentGames) {
    EXPECT_NE(Daily::Seed("2026-12-26"), Daily::Seed("2026-12-27"));
    EXPECT_NE(Daily::Seed("2026-12-31"), Daily::Seed("2027-01-01"));
}

// A stored last day with its streak, the day now being finished, and the streak that must result.
struct StreakCase {
    const char* last;
    int streak;
    const char* today;
    int after;
};

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the same namespace as
// StreakCase; a failing row then prints its dates instead of raw bytes.
void PrintTo(const StreakCase& c, std::ostream* out) {
    *out << "'" << c.last << "' (" << c.streak << ") then " << c.today;
}

class DailyStreak : public testing::TestWithParam<StreakCase> {};

// The result depends on calendar distance alone: one day forward adds one, no distance keeps the
// streak, and anything else, including a last day that is later or unreadable, starts again at 1.
TEST_P(DailyStreak, GrowsByADayRestartsAfterAGapAndHoldsOnTheSameDay) {
    const StreakCase& c = GetParam();
    EXPECT_EQ(Daily::StreakAfter(c.last, c.streak, c.today), c.after);
}

INSTANTIATE_TEST_SUITE_P(Days, DailyStreak,
                         testing::Values(StreakCase{"", 0, "2026-12-26", 1},            // the first daily game
                                         StreakCase{"2026-12-25", 4, "2026-12-26", 5},  // yesterday
                                         StreakCase{"2026-12-26", 4, "2026-12-26", 4},  // the same day again
                                         StreakCase{"2026-12-24", 4, "2026-12-26", 1},  // a day missed
                                         StreakCase{"2026-01-31", 2, "2026-02-01", 3},  // a month's end
                                         StreakCase{"2026-12-31", 9, "2027-01-01", 10}, // a year's end
                                         StreakCase{"2024-02-28", 1, "2024-02-29", 2},  // into a leap day
                                         StreakCase{"2024-02-29", 2, "2024-03-01", 3},  // out of it
                                         StreakCase{"2024-02-28", 2, "2024-03-01", 1},  // over it: a gap
                                         StreakCase{"2026-02-28", 6, "2026-03-01", 7},  // no leap day that year
                                         StreakCase{"2025-12-26", 3, "2026-12-26", 1},  // a year later
                                         StreakCase{"2026-12-27", 3, "2026-12-26", 1},  // a last day after today
                                         StreakCase{"garbage", 3, "2026-12-26", 1}));

TEST(DailyBoard, IsTheGameNameWithTheDayAndMeetsTheServersRules) {
    EXPECT_EQ(Daily::GameName("zuno", "2026-12-26"), "zuno-daily-2026-12-26");
    EXPECT_TRUE(protocol::FieldRules::IsValidToken(Daily::GameName("zuno", "2026-12-26")));
    // A game name leaves the day's suffix 17 bytes of the server's 64.
    const std::string longest(protocol::FieldRules::maxTokenBytes - 17, 'g');
    // The suffix is "-daily-" with 7 bytes and the date with 10. A name of 47 bytes therefore
    // fills the 64 exactly and passes, while one more byte makes 65 and is refused.
    EXPECT_TRUE(protocol::FieldRules::IsValidToken(Daily::GameName(longest, "2026-12-26")));
    EXPECT_FALSE(protocol::FieldRules::IsValidToken(Daily::GameName(longest + "g", "2026-12-26")));
}

TEST(DailyShare, TellsTheDayScoreWordsAndMultiplierInTwoLines) {
    const std::string text = Daily::ShareText("2026-12-26", 1234, 17, 5);
    EXPECT_NE(text.find("2026-12-26"), std::string::npos);
    EXPECT_NE(text.find("1234 points"), std::string::npos);
    EXPECT_NE(text.find("17 words"), std::string::npos);
    EXPECT_NE(text.find("5 best"), std::string::npos);
    // One newline means two lines, with none trailing after the second.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
    // The space after "word" matters: without it the search would also match "1 words" and miss a
    // wrong plural.
    EXPECT_NE(Daily::ShareText("2026-12-26", 1234, 1, 5).find("1 word "), std::string::npos);
}

// A score wired to its manager inside a test world. Members are built in the order declared, so
// the world has to stay first: the two initialisers below it create game objects. Preferences
// written by one finished game are what the next one in the same test is judged by.
struct DailyWorld {
    TestWorld world;
    Score* score = CreateGameObject("Score")->AddComponent<Score>();
    ScoreManager* manager = CreateGameObject("Scores")->AddComponent<ScoreManager>();
    DailyWorld() {
        score->scoreManager = Ref(manager);
        manager->gameName = "zuno";
        Preferences::SetString("PlayerName", "ada");
    }
    // One finished daily game of `date` scoring `points`.
    void Finish(const std::string& date, int points) {
        // Begin has to run anew for each game, since it is what starts the day's state; the points
        // must be restored before the upload that records them.
        score->daily = Daily::Begin(date);
        score->Restore(points, 1, 0);
        score->UploadScore();
    }
};

// Follows one player through a first game, a replay, the next day and an ordinary game. The count
// of submissions goes 1, 1, 2, 3, so only the replay adds none.
TEST(DailyFinish, OnlyTheFirstGameOfADayGoesToThatDaysBoard) {
    DailyWorld w;
    w.Finish("2026-12-26", 40);
    ASSERT_EQ(w.manager->Submissions().size(), 1u);
    EXPECT_EQ(w.manager->Submissions()[0].game, "zuno-daily-2026-12-26");
    EXPECT_EQ(w.manager->Submissions()[0].scoreSub, 40);
    EXPECT_TRUE(w.manager->SubmissionUrl().ends_with(",zuno-daily-2026-12-26"));
    EXPECT_NE(w.manager->RankUrl().find("game=zuno-daily-2026-12-26"), std::string::npos);
    EXPECT_FALSE(w.score->daily->practice);

    w.Finish("2026-12-26", 90); // a replay the same day: practice, even when it scores more
    EXPECT_EQ(w.manager->Submissions().size(), 1u);
    EXPECT_TRUE(w.score->daily->practice);
    // The replay's 90 is not recorded, or the best would have risen from 40.
    EXPECT_EQ(Preferences::GetInt("DailyBest"), 40);

    w.Finish("2026-12-27", 30);
    ASSERT_EQ(w.manager->Submissions().size(), 2u);
    EXPECT_EQ(w.manager->Submissions()[1].game, "zuno-daily-2026-12-27");
    // The streak went from 1 to 2 because the 27th follows the 26th; the replay in between did not
    // add to it. The best stays at 40 as 30 is lower.
    EXPECT_EQ(Preferences::GetInt("DailyStreak"), 2);
    EXPECT_EQ(Preferences::GetInt("DailyBest"), 40);
    EXPECT_EQ(Preferences::GetString("DailyLast"), "2026-12-27");

    w.score->daily.reset(); // an ordinary game goes to the all-time board as before
    w.score->UploadScore();
    ASSERT_EQ(w.manager->Submissions().size(), 3u);
    // An empty game name in a submission stands for the manager's own, which is why the address
    // below still ends in "zuno".
    EXPECT_EQ(w.manager->Submissions()[2].game, "");
    EXPECT_TRUE(w.manager->SubmissionUrl().ends_with(",zuno"));
    EXPECT_NE(w.manager->RankUrl().find("game=zuno"), std::string::npos);
    // Needed beside the check above, because "game=zuno" is also the beginning of
    // "game=zuno-daily-2026-12-27" and would match a leftover daily name.
    EXPECT_EQ(w.manager->RankUrl().find("daily"), std::string::npos);
}

// Practice is settled again when a game is uploaded, not only when it begins: this one starts as a
// counting game and loses that standing because another game of the day finishes first.
TEST(DailyFinish, AGameBegunBeforeTheDaysFirstEndedIsPracticeToo) {
    DailyWorld w;
    DailyGame started = Daily::Begin("2026-12-26");
    ASSERT_FALSE(started.practice);
    w.Finish("2026-12-26", 10); // another game of the day ends first
    w.score->daily = started;
    w.score->UploadScore();
    EXPECT_EQ(w.manager->Submissions().size(), 1u);
    EXPECT_TRUE(w.score->daily->practice);
}

TEST(DailyCardShare, CopiesTheDaysResultToTheClipboard) {
    DailyWorld w;
    auto* card = CreateGameObject("Card")->AddComponent<DailyCard>();
    card->score = Ref(w.score);
    card->Share();
    EXPECT_EQ(Device::CopiedText(), ""); // an ordinary game has nothing to share
    std::string hooked;
    Device::SetClipboardHook([&](const std::string& text) { hooked = text; });
    w.score->daily = Daily::Begin("2026-12-26");
    w.score->Restore(77, 1, 0, 3);
    // The card adds up words over calls, two here and one below, which gives the 3 words in the
    // expected text.
    card->WordsExploded({"cat", "dog"}, {});
    card->WordsExploded({"emu"}, {});
    card->Share();
    EXPECT_EQ(Device::CopiedText(), Daily::ShareText("2026-12-26", 77, 3, 3));
    // The hook must receive the very text that is kept as copied.
    EXPECT_EQ(hooked, Device::CopiedText());
}

} // namespace
} // namespace zuno::testkit
