/*
 * Checks the score without a board or a hand: how it compares with the stored best, what an upload
 * stores and submits, and how the shown number follows the real one. Tests set a score with
 * Restore or Add, then upload it or step the world. The best lives in Preferences, so an upload
 * can change what the next comparison is made against.
 */
#include <gtest/gtest.h>

#include "online/ScoreManager.h"
#include "platform/store/Preferences.h"
#include "play/Score.h"
#include "testkit/TestWorld.h"

namespace zuno::testkit {
namespace {

struct ScoreWorld {
    // Declared first, so the world exists before the two objects are created in it.
    TestWorld world;
    Score* score = CreateGameObject("Score")->AddComponent<Score>();
    ScoreManager* manager = CreateGameObject("Scores")->AddComponent<ScoreManager>();
    ScoreWorld() { score->scoreManager = Ref(manager); }
};

TEST(ScoreBest, TheFirstGameIsNeverBestButIsStoredEvenAtZero) {
    ScoreWorld s;
    EXPECT_FALSE(s.score->IsBest());
    s.score->UploadScore();
    EXPECT_EQ(Preferences::GetInt("HiScore", -1), 0);
    EXPECT_TRUE(s.world.log().Contains("New hi score, 0"));
}

TEST(ScoreBest, EqualIsNotBestAndDoesNotReplaceTheStoredScore) {
    ScoreWorld s;
    Preferences::SetInt("HiScore", 50);
    s.score->Restore(50, 1, 0);
    EXPECT_FALSE(s.score->IsBest());
    s.score->UploadScore();
    EXPECT_FALSE(s.world.log().Contains("New hi score, 50"));
    s.score->Restore(51, 1, 0);
    EXPECT_TRUE(s.score->IsBest());
    s.score->UploadScore();
    EXPECT_EQ(Preferences::GetInt("HiScore"), 51);
}

TEST(ScoreUpload, SubmitsNameScoreMovesAndOneLastingIdentifier) {
    ScoreWorld s;
    Preferences::SetString("PlayerName", "ada");
    s.score->Add(0);
    s.score->Add(3);
    // No frame has run since the two Add calls, so the moves are already counted while the points
    // are not.
    s.score->UploadScore();
    s.score->UploadScore();
    ASSERT_EQ(s.manager->Submissions().size(), 2u);
    const auto& first = s.manager->Submissions()[0];
    EXPECT_EQ(first.entryName, "ada");
    EXPECT_EQ(first.levelSub, 2);
    EXPECT_EQ(first.scoreSub, 0); // the points are still pending
    EXPECT_EQ(first.id.size(), 36u);
    EXPECT_EQ(first.id, s.manager->Submissions()[1].id);
}

TEST(ScoreDisplay, EasesTowardTheScoreWithoutPassingIt) {
    ScoreWorld s;
    auto* text = s.score->gameObject().AddComponent<TextRenderer>();
    s.score->display = Ref(text);
    s.score->Restore(1000, 1, 0);
    s.world.Step();
    // Twice the gap per second: one frame closes a thirtieth of it.
    EXPECT_NEAR(s.score->Shown(), 1000.0f / 30, 0.5f);
    // Easing alone would leave 1000 × (29/30)^360, about 0.005, after six seconds, so the exact
    // match below also needs the last remainder to be closed.
    s.world.StepSeconds(6);
    EXPECT_EQ(s.score->Shown(), 1000);
    EXPECT_EQ(text->text, "1 000");
}

} // namespace
} // namespace zuno::testkit
