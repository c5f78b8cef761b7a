#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/Preferences.h"
#include "play/PlayListener.h"
#include "testkit/PlayFixture.h"

namespace zuno::testkit {
namespace {

// Writes down what the hand tells it, one line per call.
class RecordingListener : public PlayListener {
public:
    std::vector<std::string> heard;
    void GameStarted() override { heard.push_back("started"); }
    void WordsExploded(const std::vector<std::string>& words, Vector3 first) override {
        std::string line = "words";
        for (const std::string& w : words) line += " " + w;
        const Cell cell = Board::CellAt(MainSceneLayout::GridFirst, first);
        heard.push_back(line + " at " + std::to_string(cell.column) + "," + std::to_string(cell.row));
    }
    void TurnEnded(const TurnEnd& turn) override {
        heard.push_back(std::string("turn ") + (turn.hadWords ? "words " : "none ") + std::to_string(turn.addition) +
                        (turn.best ? " best" : ""));
    }
    void GameEnded() override { heard.push_back("over"); }
};

// A whole short game on a board full but for the bottom row's first six cells: a wordless bar, a
// bar that spells "cat" (worth 2 × 3² after the wordless one) and frees its cells again, a
// wordless bar into them, and then nothing fits.
TEST(HandListeners, HearTheStartEachTurnAndTheEndInOrder) {
    PlayFixture play("cat\n");
    Preferences::SetInt("HiScore", 10);
    auto* first = play.hand->gameObject().AddComponent<RecordingListener>();
    auto* second = play.hand->gameObject().AddComponent<RecordingListener>();
    play.hand->listeners.emplace_back(first);
    play.hand->listeners.emplace_back(second);
    play.FillBoardExcept({{0, 7}, {1, 7}, {2, 7}, {3, 7}, {4, 7}, {5, 7}});

    TileBlock* a = play.NextBlock("qqq");
    ASSERT_NE(a, nullptr);
    play.DragTo(a, 0, 7);
    ASSERT_NE(play.WaitForTurn(), nullptr);
    TileBlock* b = play.NextBlock("cat", a);
    ASSERT_NE(b, nullptr);
    play.DragTo(b, 3, 7);
    ASSERT_NE(play.WaitForTurn(), nullptr);
    TileBlock* c = play.NextBlock("qqq", b);
    ASSERT_NE(c, nullptr);
    play.DragTo(c, 3, 7);
    ASSERT_NE(play.WaitForTurn(), nullptr);
    play.world.StepSeconds(4);
    ASSERT_EQ(play.gameOvers, 1);

    const std::vector<std::string> expected{"started",          "turn none 0", "words cat at 3,7", "turn words 18 best",
                                            "turn none 0 best", "over"};
    EXPECT_EQ(first->heard, expected);
    EXPECT_EQ(second->heard, expected);
}

// A listener that is gone is skipped; the others still hear the game.
TEST(HandListeners, AListenerThatIsGoneIsSkipped) {
    PlayFixture play("cat\n");
    auto* gone = CreateGameObject("Gone")->AddComponent<RecordingListener>();
    auto* kept = CreateGameObject("Kept")->AddComponent<RecordingListener>();
    play.hand->listeners.emplace_back(gone);
    play.hand->listeners.emplace_back(kept);
    Destroy(&gone->gameObject());
    TileBlock* block = play.NextBlock("qqq");
    ASSERT_NE(block, nullptr);
    play.DragTo(block, 0, 0);
    ASSERT_NE(play.WaitForTurn(), nullptr);
    play.world.StepSeconds(0.5f);
    EXPECT_EQ(kept->heard, (std::vector<std::string>{"started", "turn none 0"}));
}

} // namespace
} // namespace zuno::testkit
