#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "content/scenes/MainScene.h"
#include "platform/physics/Physics2D.h"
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

// Whether the block in the hand fits anywhere, read straight from the physics world.
bool BlockFitsSomewhere(const Hand& hand) {
    const TileBlock* block = hand.current.Get();
    if (!block) return false;
    const Vector3 origin = block->transform().Position();
    const Vector3 first = hand.gridFirst->Position();
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 10; ++c) {
            bool fits = true;
            for (const Ref<Tile>& t : block->tiles) {
                if (!t || t->isDecoration) continue;
                const Vector3 p = first + Vector3(static_cast<float>(c), -static_cast<float>(r), 0) +
                                  (t->transform().Position() - origin);
                fits = fits && Physics2D::OverlapCircle(p.xy(), 0.1f, hand.gridMask) &&
                       !Physics2D::OverlapCircle(p.xy(), 0.1f, hand.blockMask);
            }
            if (fits) return true;
        }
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

        Hand* hand = nullptr;
        for (const auto& o : world.scene().Objects())
            if (!hand && !o->transform().Parent()) hand = o->GetComponent<Hand>();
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

// A fresh profile: the bot reads and closes every tutorial message the way a player does, each
// step is traced once when it is accepted, and the same seed still plays the same game.
TEST(Autoplay, ReadsThroughTheTutorialsOfAFreshProfile) {
    std::string traces[2], results[2];
    for (int run = 0; run < 2; ++run) {
        testkit::TestWorld world;
        MainSceneOptions options;
        options.wordList = ShippedWords();
        options.mascot = true;
        RegisterMainScene(world.engine().scenes(), options);
        AutoplaySession session(world.engine());
        std::stringstream trace;
        const GameResult result = session.PlayGame(7, 0, &trace);
        ASSERT_TRUE(result.finished);
        results[run] = AutoplaySession::ResultJson(result);
        std::vector<std::string> steps;
        std::string line;
        while (std::getline(trace, line)) {
            const auto j = nlohmann::json::parse(line);
            if (!j.contains("tutorial")) continue;
            steps.push_back(j["tutorial"].get<std::string>());
            if (steps.size() == 1) {
                EXPECT_EQ(j["after_move"], 0);
            }
            EXPECT_GE(j["after_move"].get<int>(), 0);
            EXPECT_TRUE(world.preferences.HasKey("Tutorial" + steps.back()));
            traces[run] += line + "\n";
        }
        ASSERT_GE(steps.size(), 3u);
        EXPECT_EQ(steps.front(), "Intro");
        EXPECT_EQ(std::set<std::string>(steps.begin(), steps.end()).size(), steps.size()) << "each step once";
    }
    EXPECT_EQ(traces[0], traces[1]);
    EXPECT_EQ(results[0], results[1]);
}

} // namespace
} // namespace zuno
