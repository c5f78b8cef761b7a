#include <gtest/gtest.h>

#include <string>

#include "online/WordDefiner.h"
#include "platform/store/Preferences.h"
#include "play/MascotCoach.h"
#include "presentation/Appearer.h"
#include "testkit/PlayFixture.h"

namespace zuno::testkit {
namespace {

// The welcome line greets the player in the definition panel whether or not a mascot plays.
TEST(MascotCoach, GreetsInTheDefinitionPanelWithOrWithoutAMascot) {
    for (const bool withMascot : {false, true}) {
        PlayFixture play("cat\n");
        if (withMascot) play.UseMascot(CreateGameObject("Dude")->AddComponent<RecordingDude>());
        WordDefiner* panel = play.hand->definer.Get();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->field->text.empty());
        play.world.Step();
        EXPECT_EQ(panel->field->text, "Welcome to Zuno's world. Let's play game and relax") << withMascot;
        EXPECT_TRUE(panel->appearer->visuals->ActiveSelf()) << withMascot;
    }
}

// A scene that leaves the panel out still deals and scores; only the greeting is missing.
TEST(MascotCoach, WithoutAPanelTheGameStillPlays) {
    PlayFixture play("cat\n");
    play.coach->definer = {};
    play.hand->definer = {};
    TileBlock* block = play.NextBlock("cat");
    ASSERT_NE(block, nullptr);
    play.DragTo(block, 2, 3);
    const TurnRecord* turn = play.WaitForTurn();
    ASSERT_NE(turn, nullptr);
    EXPECT_EQ(turn->words, (std::vector<std::string>{"cat"}));
    EXPECT_NE(play.NextBlock("", block), nullptr);
}

// The mascot comes up mirrored about the middle, from the edge away from the word: from below for
// a word in the upper half of the view, from above for one in the lower half.
TEST(MascotCoach, TheReactionComesFromTheEdgeAwayFromTheWord) {
    struct Case {
        int column, row;
        bool down;
    };
    for (const Case c : {Case{0, 1, true}, Case{6, 6, false}}) {
        PlayFixture play("cat\n");
        auto* dude = CreateGameObject("Dude")->AddComponent<RecordingDude>();
        play.UseMascot(dude);
        TileBlock* block = play.NextBlock("cat");
        ASSERT_NE(block, nullptr);
        play.DragTo(block, c.column, c.row);
        ASSERT_NE(play.WaitForTurn(), nullptr);
        ASSERT_EQ(dude->reactions, 1) << c.row;
        EXPECT_FLOAT_EQ(dude->lastX, -PlayFixture::Cell(c.column, c.row).x) << c.row;
        EXPECT_EQ(dude->lastDown, c.down) << c.row;
        EXPECT_FALSE(dude->lastVeryNice);
    }
}

// A turn after which the score beats the best of earlier games asks for the hi-score step last;
// equalling it, or having no best yet, does not.
TEST(MascotCoach, AsksForTheHiScoreStepOnlyWhenTheScoreBeatsTheStoredBest) {
    struct Case {
        int storedBest; // -1: none stored
        bool asks;
    };
    for (const Case c : {Case{8, true}, Case{9, false}, Case{-1, false}}) {
        PlayFixture play("cat\n");
        if (c.storedBest >= 0) Preferences::SetInt("HiScore", c.storedBest);
        auto* dude = CreateGameObject("Dude")->AddComponent<RecordingDude>();
        play.UseMascot(dude);
        TileBlock* block = play.NextBlock("cat");
        ASSERT_NE(block, nullptr);
        play.DragTo(block, 0, 0);
        ASSERT_NE(play.WaitForTurn(), nullptr);
        play.world.StepSeconds(2.6f);
        std::vector<Tutorial> expected{Tutorial::Word, Tutorial::MultiReset};
        if (c.asks) expected.push_back(Tutorial::HiScore);
        EXPECT_EQ(dude->requests, expected) << "stored best " << c.storedBest;
    }
}

TEST(MascotCoach, VeryNiceWordsAreMatchedExactly) {
    const std::pair<const char*, bool> cases[] = {{"bum", true},   {"titties", true}, {"wee", true},  {"Bum", false},
                                                  {"bums", false}, {"bu", false},     {"cat", false}, {"", false}};
    for (const auto& [word, veryNice] : cases) EXPECT_EQ(MascotCoach::IsVeryNice(word), veryNice) << word;
}

// One very nice word among the turn's words is enough, whichever of them is defined.
TEST(MascotCoach, AVeryNiceWordAmongOthersMakesTheReactionVeryNice) {
    PlayFixture play("cat\nbum\n");
    auto* dude = CreateGameObject("Dude")->AddComponent<RecordingDude>();
    play.UseMascot(dude);
    // The bar completes "cat" along row 3 and "bum" down column 3; the two share no tile.
    play.PlaceWord(0, 3, "c");
    play.PlaceWord(3, 1, "bu", true);
    TileBlock* block = play.NextBlock("atm");
    ASSERT_NE(block, nullptr);
    play.DragTo(block, 1, 3);
    const TurnRecord* turn = play.WaitForTurn();
    ASSERT_NE(turn, nullptr);
    ASSERT_EQ(turn->words.size(), 2u);
    EXPECT_EQ(dude->reactions, 1);
    EXPECT_TRUE(dude->lastVeryNice);
}

} // namespace
} // namespace zuno::testkit
