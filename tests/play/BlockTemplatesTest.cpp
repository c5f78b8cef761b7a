/*
 * Plays real drops through a fixture to check where a dealt block rests and which cells it fills,
 * and that a hand which may not act still receives a block. Each shape and seed gets a fresh
 * fixture, so no earlier move can affect the next.
 */
#include <set>

#include "testkit/PlayFixture.h"

namespace zuno::testkit {
namespace {

// Every tetromino, in whatever turn it is dealt, rests inside the hand area and lands its four
// letter tiles on four distinct cells around its origin.
TEST(BlockTemplates, EveryShapeRestsInTheHandAndLandsOnTheLattice) {
    const std::vector<Prefab<TileBlock>> shapes = MakeBlockTemplates();
    ASSERT_EQ(shapes.size(), 7u);
    for (std::size_t k = 0; k < shapes.size(); ++k)
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            // The fixture is given shape k as its only template, so the dealt block is known while
            // the seed varies the deal.
            PlayFixture play("cat\n", {shapes[k]}, seed);
            TileBlock* block = play.NextBlock("qqqq");
            ASSERT_NE(block, nullptr);
            for (const Ref<Tile>& tile : block->tiles) {
                // Taking the larger of the two distances bounds each tile to a square five units
                // wide, centred on the hand position.
                const Vector3 d = tile->transform().Position() - MainSceneLayout::HandPosition;
                EXPECT_LE(std::max(std::fabs(d.x), std::fabs(d.y)), 2.5f) << "shape " << k;
            }
            play.DragTo(block, 4, 3);
            const TurnRecord* turn = play.WaitForTurn();
            ASSERT_NE(turn, nullptr) << "shape " << k << " seed " << seed;
            std::set<std::array<int, 2>> cells(turn->cells.begin(), turn->cells.end());
            EXPECT_EQ(cells.size(), 4u);
            EXPECT_TRUE(cells.count({4, 3})) << "the origin lies on a letter tile";
            for (const auto& cell : cells) {
                EXPECT_LE(std::abs(cell[0] - 4), 3);
                EXPECT_LE(std::abs(cell[1] - 3), 3);
            }
        }
}

TEST(DisplayHand, PutsTheBlockInTheHandAtOnceWithoutAnEndCheck) {
    PlayFixture play("cat\n");
    play.hand->canAct = false;
    // Stops after five steps, so a hand that never deals fails the assertion below instead of
    // looping forever.
    for (int i = 0; i < 5 && !play.hand->Current(); ++i) play.world.Step();
    TileBlock* block = play.hand->Current();
    ASSERT_NE(block, nullptr);
    EXPECT_NEAR((block->transform().Position() - (MainSceneLayout::HandPosition + block->handOffset)).Length(), 0,
                1e-5);
    play.world.StepSeconds(1);
    EXPECT_FALSE(play.hand->EndCheck());
}

} // namespace
} // namespace zuno::testkit
