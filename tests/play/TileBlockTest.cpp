#include "testkit/PlayFixture.h"

namespace zuno::testkit {
namespace {

Color OutlineOf(const TileBlock* block) { return block->tiles.front()->focus->color; }

TEST(TileBlockDrag, OutlineTellsWhetherTheBlockMayBeDropped) {
    struct Case {
        const char* name;
        Vector3 origin;
        Color expected;
    };
    PlayFixture play("cat\n");
    play.PlaceLetter(5, 5, "q");
    const Hand& hand = *play.hand;
    const Case cases[] = {
        {"free cells", PlayFixture::Cell(1, 1), hand.green},
        {"one tile past the right edge", PlayFixture::Cell(8, 1), hand.red},
        {"touching a placed tile", PlayFixture::Cell(4, 5), hand.red},
        {"wholly off the board", Vector3{-20, 0, 0}, Color::Clear()},
    };
    TileBlock* block = play.NextBlock("qqq");
    play.HoldOver(block, cases[0].origin);
    for (const Case& c : cases) {
        play.world.PointerToWorld((c.origin - block->GrabOffset()).xy());
        play.world.Step();
        EXPECT_EQ(OutlineOf(block), c.expected) << c.name;
    }
}

TEST(TileBlockDrag, TheLowestTileStaysOneUnitAboveThePointer) {
    PlayFixture play("cat\n", {MakeBlockTemplate({{0, 0}, {0, -1}, {0, -2}}, {0})});
    TileBlock* block = play.NextBlock("qqq");
    play.HoldOver(block, PlayFixture::Cell(3, 3));
    EXPECT_NEAR(block->GrabOffset().y, 3, 1e-5);
    EXPECT_NEAR(block->transform().Position().y, PlayFixture::Cell(3, 3).y, 1e-3);
}

TEST(TileBlockDrop, APartlyOffBoardBlockIsRejectedAndSlidesBack) {
    PlayFixture play("cat\n");
    TileBlock* block = play.NextBlock("qqq");
    const Vector3 home = block->HomePosition();
    play.HoldOver(block, PlayFixture::Cell(8, 2));
    EXPECT_EQ(OutlineOf(block), play.hand->red);
    play.world.Release();
    play.world.Step();
    play.world.StepSeconds(0.3f);
    EXPECT_NEAR((block->transform().Position() - home).Length(), 0, 1e-3);
    EXPECT_EQ(block->tiles[0]->gameObject().layer, PlayLayers::Hand);
    EXPECT_EQ(play.score->moves, 0);
    EXPECT_TRUE(play.turns.empty());
    // Back in the hand, it can be played again.
    play.DragTo(block, 0, 0);
    ASSERT_NE(play.WaitForTurn(), nullptr);
    EXPECT_EQ(block->tiles[0]->gameObject().layer, PlayLayers::Placed);
}

TEST(TileBlockDrop, ABlockTouchingAPlacedTileIsRejected) {
    PlayFixture play("cat\n");
    play.PlaceLetter(3, 3, "q");
    TileBlock* block = play.NextBlock("qqq");
    play.DragTo(block, 1, 3); // its third tile would land on the placed one
    play.world.StepSeconds(0.5f);
    EXPECT_EQ(play.score->moves, 0);
    EXPECT_EQ(block->tiles[0]->gameObject().layer, PlayLayers::Hand);
}

// Cells reach 0.1 from their centres, so a released tile must lie within 0.5 of one to be taken.
TEST(TileBlockDrop, AnAcceptedDropSlidesOntoTheCell) {
    const std::pair<Vector3, Vector3> cases[] = {
        {{2.3f, 3.8f, 0}, {2.5f, 4, 0}},
        {{1.7f, 2.3f, 0}, {1.5f, 2, 0}},
        {{-6.2f, -2.7f, 0.4f}, {-6.5f, -3, 0}},
    };
    for (const auto& [released, snapped] : cases) {
        PlayFixture play("cat\n", {OneTile()});
        TileBlock* block = play.NextBlock("q");
        block->Grab();
        block->transform().SetPosition(released);
        block->Drop();
        play.world.StepSeconds(0.3f);
        const Vector3 at = block->transform().Position();
        EXPECT_NEAR((at - snapped).Length(), 0, 1e-4) << released.x << ", " << released.y;
        EXPECT_EQ(play.score->moves, 1);
    }
}

TEST(TileBlockDrop, DecorationTilesNeverBlock) {
    // Two letter tiles and a decoration to their right.
    const auto shape = MakeBlockTemplate({{0, 0}, {1, 0}}, {0}, {{2, 0}});
    {
        PlayFixture play("cat\n", {shape});
        TileBlock* block = play.NextBlock("qq");
        play.DragTo(block, 8, 0); // the decoration hangs past the right edge
        ASSERT_NE(play.WaitForTurn(), nullptr);
        EXPECT_EQ(block->tiles[2]->gameObject().layer, PlayLayers::Placed);
    }
    {
        PlayFixture play("cat\n", {shape});
        play.PlaceLetter(6, 4, "q");
        TileBlock* block = play.NextBlock("qq");
        play.DragTo(block, 4, 4); // the decoration lies over a placed tile
        const TurnRecord* turn = play.WaitForTurn();
        ASSERT_NE(turn, nullptr);
        EXPECT_EQ(turn->cells, (std::vector<std::array<int, 2>>{{4, 4}, {5, 4}}));
    }
}

} // namespace
} // namespace zuno::testkit
