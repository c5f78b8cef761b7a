#include "online/AnalyticsManager.h"
#include "online/ScoreManager.h"
#include "platform/store/Preferences.h"
#include "presentation/Appearer.h"
#include "testkit/PlayFixture.h"

namespace zuno::testkit {
namespace {

// Steps until the end check of the block in the hand has started; false if it never does.
bool WaitForEndCheck(PlayFixture& play) {
    for (int i = 0; i < 120; ++i) {
        if (play.hand->EndCheck() && play.hand->IsRunning(play.hand->EndCheck())) return true;
        play.world.Step();
    }
    return false;
}

// Steps until the end check of the block in the hand has been started, and returns the frames
// it then keeps running: 11 per row above the fitting candidate (ten candidates and one more
// frame), one per candidate before it in its row. -1 when no check starts.
int FramesTheCheckRuns(PlayFixture& play) {
    for (int i = 0; i < 120 && !play.hand->EndCheck(); ++i) play.world.Step();
    if (!play.hand->EndCheck()) return -1;
    int frames = 0;
    while (play.hand->IsRunning(play.hand->EndCheck()) && frames < 200) {
        play.world.Step();
        ++frames;
    }
    return frames;
}

struct EndCase {
    const char* name;
    Prefab<TileBlock> (*shape)();
    std::vector<std::array<int, 2>> free; // every other cell is taken
    bool emptyBoard;
    int firstFit; // candidate index in reading order, or -1 when nothing fits
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

Prefab<TileBlock> Column() { return MakeBlockTemplate({{0, 0}, {0, -1}}, {0}); }

class EndCheckOutcome : public ::testing::TestWithParam<EndCase> {};

// The game ends exactly when the block fits nowhere, and a check that finds a place stops at
// the first one in reading order and ends nothing.
TEST_P(EndCheckOutcome, GameOverExactlyWhenNothingFits) {
    const EndCase& c = GetParam();
    PlayFixture play("cat\n", {c.shape()});
    if (!c.emptyBoard) play.FillBoardExcept(c.free);
    const int frames = FramesTheCheckRuns(play);
    ASSERT_GE(frames, 0);
    if (c.firstFit >= 0)
        EXPECT_EQ(frames, c.firstFit / 10 * 11 + c.firstFit % 10);
    else
        EXPECT_EQ(frames, 88); // 80 candidates and one more frame after each row
    play.world.StepSeconds(1.5f);
    const bool over = c.firstFit < 0;
    EXPECT_EQ(play.gameOvers, over ? 1 : 0);
    EXPECT_EQ(play.hand->IsGameOver(), over);
    EXPECT_EQ(play.hand->gameOver->visuals->ActiveSelf(), over);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, EndCheckOutcome,
    ::testing::Values(EndCase{"EmptyBoardFitsAtOnce", BarOfThree, {}, true, 0},
                      EndCase{"OnlyTheBottomRightCornerIsFree", OneTile, {{9, 7}}, false, 79},
                      EndCase{"AFreeRunAtTheEndOfTheLastRow", BarOfThree, {{7, 7}, {8, 7}, {9, 7}}, false, 77},
                      EndCase{"AStandingBlockInAFreeColumn", Column, {{4, 2}, {4, 3}}, false, 24},
                      EndCase{"ARunWithAGapHoldsNoBar", BarOfThree, {{0, 0}, {1, 0}, {3, 0}}, false, -1},
                      EndCase{"ALyingBarNeverFitsAFreeColumn", BarOfThree, {{0, 0}, {0, 1}, {0, 2}}, false, -1},
                      EndCase{"AFullBoard", OneTile, {}, false, -1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EndCheck, EndsTheGameWhenOnlyATurnedBlockWouldFit) {
    PlayFixture play("cat\n");
    auto* analytics = CreateGameObject("Analytics")->AddComponent<AnalyticsManager>();
    // A free column of three: the bar fits there only standing on end, which it never does.
    play.FillBoardExcept({{0, 0}, {0, 1}, {0, 2}});
    ASSERT_TRUE(WaitForEndCheck(play));
    play.world.StepSeconds(1.5f + 0.8f);
    ASSERT_EQ(play.gameOvers, 1);
    EXPECT_TRUE(play.hand->IsGameOver());

    // The game is stored as the first best score and submitted.
    EXPECT_TRUE(play.world.log().Contains("New hi score, 0"));
    EXPECT_EQ(Preferences::GetInt("HiScore", -1), 0);
    const ScoreManager* manager = play.score->scoreManager.Get();
    ASSERT_EQ(manager->Submissions().size(), 1u);
    EXPECT_EQ(manager->Submissions()[0].levelSub, 0);
    EXPECT_EQ(manager->Submissions()[0].id, Preferences::GetString("Identifier"));
    EXPECT_EQ(manager->Submissions()[0].id.size(), 36u);
    EXPECT_EQ(analytics->events, (std::vector<std::string>{"Hard"}));
    EXPECT_TRUE(play.hand->gameOver->visuals->ActiveSelf());

    // Nothing more is spawned.
    TileBlock* last = play.hand->Current();
    play.world.StepSeconds(3);
    EXPECT_EQ(play.hand->Current(), last);
    EXPECT_EQ(play.gameOvers, 1);
}

TEST(EndCheck, TheGameOverStepCompletesWithoutAnAnalyticsReporter) {
    PlayFixture play("cat\n", {OneTile()});
    play.FillBoardExcept({});
    play.world.StepSeconds(4);
    EXPECT_EQ(play.gameOvers, 1);
    EXPECT_EQ(play.score->scoreManager->Submissions().size(), 1u);
}

// The check reads a board that, once the player drops its block, holds the block itself.
TEST(EndCheck, ABlockDroppedWhileItsCheckRunsNeverEndsTheGame) {
    PlayFixture play("cat\n", {OneTile()});
    play.FillBoardExcept({{9, 7}});
    ASSERT_TRUE(WaitForEndCheck(play));
    play.world.Step(70); // the check has not reached the free corner yet
    TileBlock* block = play.hand->Current();
    play.DragTo(block, 9, 7);
    ASSERT_NE(play.WaitForTurn(), nullptr);
    // The next block arrives and its own check has not yet finished: no game over so far.
    play.world.StepSeconds(1.5f);
    EXPECT_NE(play.hand->Current(), block);
    EXPECT_EQ(play.gameOvers, 0);
    // The full board then ends the game through the next block's own check.
    play.world.StepSeconds(2);
    EXPECT_EQ(play.gameOvers, 1);
}

TEST(Analytics, ASecondReporterRemovesOnlyItsComponent) {
    TestWorld world;
    auto* first = CreateGameObject("Analytics")->AddComponent<AnalyticsManager>();
    GameObject* again = CreateGameObject("Analytics");
    auto* second = again->AddComponent<AnalyticsManager>();
    EXPECT_EQ(AnalyticsManager::Instance.Get(), first);
    EXPECT_EQ(again->GetComponent<AnalyticsManager>(), nullptr);
    EXPECT_TRUE(again->ActiveSelf() && again->IsAlive());
    EXPECT_TRUE(again->dontDestroyOnLoad);
    (void)second;
}

} // namespace
} // namespace zuno::testkit
