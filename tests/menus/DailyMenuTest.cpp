// The daily game from the menus: the Daily button beside Start, the switch between the all-time
// board and today's, and the daily game's card with its streak, practice note and Share button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuFixture.h"
#include "app/Autoplay.h"
#include "content/scenes/BootScene.h"
#include "content/scenes/StartScene.h"
#include "menus/StartView.h"
#include "online/OnlineWorld.h"
#include "online/ScoreManager.h"
#include "platform/core/Device.h"
#include "platform/store/Preferences.h"
#include "play/DailyCard.h"
#include "play/DailyGame.h"
#include "play/Hand.h"
#include "play/Score.h"
#include "presentation/Appearer.h"
#include "sceneflow/SceneNames.h"
#include "testkit/TestAudio.h"

namespace zuno {
namespace {

using testkit::StepUntilScene;
using testkit::TestWorld;

// The whole dictionary of these tests, one word to a line: eight words of three letters and two of
// four.
const char* const Words = "cat\ndog\nbird\nfish\nant\nbee\nowl\nemu\nyak\nelk\n";
const char* const Today = "2026-12-26";

// Pins the device's date to Today, so that board names, streaks and the deal do not hang on the
// day the tests run. The tests call it once a world exists and before any scene is loaded.
void SetToday() {
    Device::SetTodayClock([] { return std::string(Today); });
}

// The base is built first, so its server and world are ready in the constructor body. A test
// starts with the start scene loaded and its first page request already made.
struct BoardWorld : testkit::OnlineWorld {
    StartView* view = nullptr;
    BoardWorld() {
        SetToday();
        // The reply must be in place before the scene loads, as the scene asks for a page within
        // this constructor. An empty list will do: the tests look at what was requested, not at
        // the rows.
        server.Serve("/leaderboards/load-scores.php", R"({"scores":[]})");
        StartSceneOptions options;
        options.wordList = TextAsset::FromString(Words);
        options.mascot = false;
        StartScene::Register(world.engine().scenes(), options);
        world.engine().scenes().LoadNow(SceneNames::Start);
        view = testkit::FindComponent<StartView>(world.scene());
        Settle();
    }
    // Hides the base's Settle and runs it between two pairs of frames: the first pair lets input
    // turn into a request, the second lets the view take up the answer.
    void Settle() {
        world.Step(2);
        OnlineWorld::Settle();
        world.Step(2);
    }
    // The board the last page request asked for.
    std::string LastBoard() {
        // Later requests overwrite earlier ones, and those without a game are passed over. The cut
        // starts 6 characters on, the length of "&game=", and runs to the end of the target, so
        // the game has to be the last parameter.
        std::string board;
        for (const auto& seen : server.Requests())
            if (const auto at = seen.target.find("&game="); at != std::string::npos) board = seen.target.substr(at + 6);
        return board;
    }
};

TEST(DailyBoardSwitch, ShowsTodaysBoardAndBackByPointerAndByKey) {
    BoardWorld w;
    // Copied before the first switch, as the name every later check is measured against.
    const std::string allTime = w.view->scoreManager->gameName;
    EXPECT_EQ(w.LastBoard(), allTime);
    testkit::ClickButton(w.world, "Today");
    w.Settle();
    EXPECT_EQ(w.LastBoard(), Daily::GameName(allTime, Today));
    EXPECT_EQ(w.view->boardTitleText->text, "Today's board");
    ASSERT_NE(testkit::FindButton(w.world.scene(), "All time"), nullptr);
    // Paging stays on the board shown.
    w.view->ChangePage(0);
    w.Settle();
    EXPECT_EQ(w.LastBoard(), Daily::GameName(allTime, Today));

    // The key works in both directions: from today's board to the all-time one here, and back
    // again with the second tap.
    testkit::Tap(w.world, Key::T);
    w.Settle();
    EXPECT_EQ(w.LastBoard(), allTime);
    EXPECT_EQ(w.view->boardTitleText->text, "Leaderboard");
    testkit::Tap(w.world, Key::T);
    w.Settle();
    EXPECT_EQ(w.LastBoard(), Daily::GameName(allTime, Today));
}

// The game-over card's button with `caption`.
CustomButton* CardButton(Scene& scene, const std::string& caption) {
    // The Appearer among its parents tells a card button from one elsewhere in the scene with the
    // same caption.
    for (const auto& o : scene.Objects())
        if (auto* b = o->GetComponent<CustomButton>();
            b && b->text && b->text->text == caption && o->ActiveInHierarchy() && b->GetComponentInParent<Appearer>())
            return b;
    return nullptr;
}

// The outcome of one game, for comparing two runs. The board holds one string per row, with a dot
// for each empty cell.
struct Played {
    int score = 0;
    int moves = 0;
    std::vector<std::string> board;
};

// Lets the bot play the game in the scene to its end.
Played PlayToTheEnd(TestWorld& world) {
    Played played;
    Hand* hand = FindPlayDriver(world.scene());
    // Without a driver the result stays all zero; two such results would be equal, which is why
    // the test also asks for more than 0 moves.
    if (!hand) return played;
    AutoplayBot bot(world.engine());
    bot.Attach(hand);
    // The cap turns a game that never ends into a failed check instead of a hang. The bot acts
    // before each step, so its input counts in that frame.
    for (int frame = 0; frame < 400000 && !hand->IsGameOver(); ++frame) {
        bot.BeforeFrame();
        world.Step();
    }
    played.score = hand->score->Total();
    played.moves = hand->score->Moves();
    const BoardGrid& grid = hand->BoardState();
    for (int r = 0; r < BoardGrid::Rows; ++r) {
        std::string row;
        for (int c = 0; c < BoardGrid::Columns; ++c) row += grid.HasLetter({c, r}) ? grid.LetterAt({c, r}) : ".";
        played.board.push_back(row);
    }
    // Gives the game-over card time to appear, so that callers can find and click its buttons.
    world.StepSeconds(1.5f);
    return played;
}

// This only registers the scenes: one caller then loads Main directly, the other goes through
// Boot, which leads on to Start.
void RegisterGame(TestWorld& world) {
    auto& scenes = world.engine().scenes();
    testkit::RegisterMenuScenes(scenes, TextAsset::FromString(Words));
    BootScene::Register(
        scenes, [] { testkit::AddTestAudio(); }, SceneNames::Start);
}

TEST(DailyFromTheMenu, DealsTheDaysGameThenSharesItAndAReplayIsPractice) {
    // The day's game as another player meets it: another engine seed, straight into play.
    Played elsewhere;
    {
        // The block ends this world before the second is built. The seeds differ (99 and 7), so
        // equal games can only come from the date.
        TestWorld other(99);
        SetToday();
        RegisterGame(other);
        Daily::Choose(DailyGame{Today});
        other.engine().scenes().LoadNow(SceneNames::Main);
        elsewhere = PlayToTheEnd(other);
    }

    TestWorld world(7);
    SetToday();
    RegisterGame(world);
    Preferences::SetString("PlayerName", "Ada");
    // The last daily game was the day before Today with a streak of 4, so finishing today's must
    // make it 5.
    Preferences::SetString("DailyLast", "2026-12-25");
    Preferences::SetInt("DailyStreak", 4);
    world.engine().scenes().LoadNow(SceneNames::Boot);
    ASSERT_TRUE(StepUntilScene(world, SceneNames::Start));
    world.StepSeconds(1);
    testkit::ClickButton(world, "Daily");
    ASSERT_TRUE(StepUntilScene(world, SceneNames::Main));
    Hand* hand = FindPlayDriver(world.scene());
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->score->daily.has_value());
    EXPECT_EQ(hand->score->daily->date, Today);
    const Played here = PlayToTheEnd(world);
    ASSERT_TRUE(hand->IsGameOver());
    EXPECT_GT(here.moves, 0);
    EXPECT_EQ(here.score, elsewhere.score);
    EXPECT_EQ(here.moves, elsewhere.moves);
    EXPECT_EQ(here.board, elsewhere.board);

    const auto* card = hand->gameObject().GetComponent<DailyCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->streakLine->text, "Streak: 5 days");
    EXPECT_EQ(card->practiceLine->text, "");
    CustomButton* share = CardButton(world.scene(), "Share");
    ASSERT_NE(share, nullptr);
    testkit::Click(world, *share);
    // Sharing is checked before Again is clicked, because the hand and card read here belong to
    // the scene that Again replaces.
    EXPECT_EQ(Device::CopiedText(), Daily::ShareText(Today, here.score, card->Words(), hand->score->BestMultiplier()));

    CustomButton* again = CardButton(world.scene(), "Again");
    ASSERT_NE(again, nullptr);
    testkit::Click(world, *again);
    // Main is already the active scene's name, so without this wait the next line could return at
    // once with the finished game still loaded.
    world.StepSeconds(1);
    ASSERT_TRUE(StepUntilScene(world, SceneNames::Main));
    Hand* replay = FindPlayDriver(world.scene());
    ASSERT_NE(replay, nullptr);
    ASSERT_TRUE(replay->score->daily.has_value());
    EXPECT_TRUE(replay->score->daily->practice);
    EXPECT_EQ(PlayToTheEnd(world).score, here.score);
    const auto* replayCard = replay->gameObject().GetComponent<DailyCard>();
    EXPECT_EQ(replayCard->streakLine->text, "Streak: 5 days");
    EXPECT_EQ(replayCard->practiceLine->text, DailyCard::PracticeText);
    // The second finish on the same date leaves the stored streak at 5, not 6.
    EXPECT_EQ(Preferences::GetInt("DailyStreak"), 5);

    // Start after a daily game is the ordinary game again.
    testkit::Click(world, *CardButton(world.scene(), "Menu"));
    ASSERT_TRUE(StepUntilScene(world, SceneNames::Start));
    world.StepSeconds(1);
    testkit::ClickButton(world, "Start");
    ASSERT_TRUE(StepUntilScene(world, SceneNames::Main));
    Hand* ordinary = FindPlayDriver(world.scene());
    ASSERT_NE(ordinary, nullptr);
    // The day's choice must not linger: after the menu, Start gives a game with neither a daily
    // entry nor a daily card.
    EXPECT_FALSE(ordinary->score->daily.has_value());
    EXPECT_EQ(ordinary->gameObject().GetComponent<DailyCard>(), nullptr);
}

} // namespace
} // namespace zuno
