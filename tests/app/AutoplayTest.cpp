#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "content/scenes/MainScene.h"
#include "play/Board.h"
#include "play/Hand.h"
#include "play/TileBlock.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

std::shared_ptr<const TextAsset> ShippedWords() {
    std::string error;
    auto words = TextAsset::Load(ZUNO_BINARY_DIR "/bin/content/words.txt", &error);
    EXPECT_TRUE(words) << error;
    return words;
}

// Whether the block in the hand fits anywhere on the board the physics world holds now.
bool BlockFitsSomewhere(const Hand& hand) {
    const TileBlock* block = hand.Current();
    if (!block) return false;
    const BoardGrid board = ReadBoard(hand);
    const std::vector<Cell> offsets = block->LetterOffsets();
    for (int r = 0; r < Board::Rows; ++r)
        for (int c = 0; c < Board::Columns; ++c)
            if (Board::Fits(board, offsets, {c, r})) return true;
    return false;
}

TEST(Autoplay, EveryGameKeepsItsBooksAndEndsOnlyWhenNothingFits) {
    testkit::TestWorld world(3);
    MainSceneOptions options;
    options.wordList = ShippedWords();
    RegisterMainScene(world.engine().scenes(), options);
    AutoplaySession session(world.engine());

    for (int game = 0; game < 3; ++game) {
        std::stringstream trace;
        const GameResult result = session.PlayGame(100 + game, game, &trace);
        ASSERT_TRUE(result.finished);
        EXPECT_GT(result.moves, 5);

        int sum = 0, placements = 0, lastScore = 0;
        std::string line;
        nlohmann::json over;
        while (std::getline(trace, line)) {
            const auto j = nlohmann::json::parse(line);
            EXPECT_EQ(j["game"], game);
            if (j.contains("over")) {
                over = j;
                continue;
            }
            ++placements;
            EXPECT_EQ(j["move"], placements);
            sum += j["points"].get<int>();
            lastScore = j["score"].get<int>();
            EXPECT_EQ(lastScore, sum);
            EXPECT_EQ(j["letters"].size(), j["cells"].size());
        }
        EXPECT_EQ(result.score, sum);
        EXPECT_EQ(result.moves, placements);
        ASSERT_FALSE(over.is_null());
        EXPECT_FALSE(over["block"].empty());

        const Hand* hand = FindPlayDriver(world.scene());
        ASSERT_NE(hand, nullptr);
        EXPECT_TRUE(hand->IsGameOver());
        EXPECT_FALSE(BlockFitsSomewhere(*hand));
    }
}

TEST(Autoplay, TheSameSeedPlaysTheSameGame) {
    testkit::TestWorld world;
    MainSceneOptions options;
    options.wordList = ShippedWords();
    RegisterMainScene(world.engine().scenes(), options);
    AutoplaySession session(world.engine());
    const std::string first = AutoplaySession::ResultJson(session.PlayGame(42, 0, nullptr));
    const std::string second = AutoplaySession::ResultJson(session.PlayGame(42, 1, nullptr));
    EXPECT_EQ(first, second);
    EXPECT_NE(first, AutoplaySession::ResultJson(session.PlayGame(43, 2, nullptr)));
}

} // namespace
} // namespace zuno
