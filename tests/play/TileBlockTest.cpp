#include <cmath>
#include <string>
#include <utility>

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
    EXPECT_EQ(play.score->Moves(), 0);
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
    EXPECT_EQ(play.score->Moves(), 0);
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
        EXPECT_EQ(play.score->Moves(), 1);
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

// A fast drag leaves the pointer off the block in the frame before the release, so the picker
// has said its HoverOut already; the release itself must clear the outline.
TEST(TileBlockOutline, NoRimStaysAfterAFastDragAndRelease) {
    struct Case {
        const char* name;
        Vector3 origin;
        bool lands;
    };
    const Case cases[] = {
        {"accepted", PlayFixture::Cell(2, 2), true},
        {"sent back", PlayFixture::Cell(8, 2), false},
    };
    for (const Case& c : cases) {
        PlayFixture play("cat\n");
        TileBlock* block = play.NextBlock("qqq");
        play.Grab(block);
        play.world.PointerToWorld((c.origin - block->GrabOffset()).xy());
        play.world.Step();
        play.world.Release();
        play.world.Step();
        play.world.StepSeconds(0.5f);
        EXPECT_EQ(block->tiles[0]->gameObject().layer, c.lands ? PlayLayers::Placed : PlayLayers::Hand) << c.name;
        for (const Ref<Tile>& tile : block->tiles) EXPECT_EQ(tile->focus->color, Color::Clear()) << c.name;
    }
}

TEST(TileBlockOutline, WhiteOnlyWhileThePointerIsOverTheBlock) {
    PlayFixture play("cat\n");
    TileBlock* block = play.NextBlock("qqq");
    play.world.PointerToWorld(block->tiles.front()->transform().Position().xy());
    play.world.Step();
    EXPECT_EQ(OutlineOf(block), Color::White());
    play.world.PointerToWorld({-20, 0});
    play.world.Step();
    EXPECT_EQ(OutlineOf(block), Color::Clear());
    // A block sent back under a resting pointer lights up again, and goes dark when it leaves.
    play.HoldOver(block, PlayFixture::Cell(8, 2));
    play.world.PointerToWorld(block->HomePosition().xy());
    play.world.Release();
    play.world.Step();
    play.world.StepSeconds(0.3f);
    EXPECT_EQ(OutlineOf(block), Color::White());
    play.world.PointerToWorld({-20, 0});
    play.world.Step();
    EXPECT_EQ(OutlineOf(block), Color::Clear());
}

// The release test: for a table of release points around a target cell, on an empty board and on
// one crowded round the target, the outline while held and the outcome of the release both
// follow the cells the block's tiles would snap to, and an aim within half a cell always lands.
struct Release {
    const char* board;
    Cell target;              // where the origin is aimed
    Vector2 offset;           // release point minus the target cell's centre, in world units
    std::vector<Cell> placed; // tiles already on the board
};

const std::vector<Cell> Crowd{{3, 3}, {7, 3}, {4, 2}, {5, 2}, {6, 2}, {4, 4}, {5, 4}, {6, 4}};

std::vector<Release> ReleaseTable() {
    std::vector<Release> table;
    const float steps[] = {-0.6f, -0.49f, -0.3f, -0.16f, 0.0f, 0.16f, 0.3f, 0.49f, 0.6f};
    for (const auto& [name, placed] : {std::pair{"empty", std::vector<Cell>{}}, std::pair{"crowded", Crowd}})
        for (float dx : steps)
            for (float dy : {-0.49f, 0.0f, 0.3f, 0.6f}) table.push_back({name, {4, 3}, {dx, dy}, placed});
    // Against the right edge: a little to the right still lands, half a cell more hangs off.
    for (float dx : {0.3f, 0.49f, 0.6f}) table.push_back({"right edge", {7, 0}, {dx, 0}, {}});
    return table;
}

Color ExpectedOutline(const Hand& hand, const BoardGrid& grid, const std::vector<Cell>& cells) {
    int onBoard = 0;
    bool allFree = true;
    for (const Cell c : cells) {
        onBoard += BoardGrid::Inside(c) ? 1 : 0;
        allFree = allFree && grid.IsFree(c);
    }
    if (allFree) return hand.green;
    return onBoard == 0 ? Color::Clear() : hand.red;
}

TEST(TileBlockDrop, AReleaseLandsExactlyWhereItsTilesWouldSnapToFreeCells) {
    for (const Release& r : ReleaseTable()) {
        PlayFixture play("cat\n");
        BoardGrid grid;
        for (const Cell c : r.placed) {
            play.PlaceLetter(c.column, c.row, "q");
            grid.Place(c, "q");
        }
        TileBlock* block = play.NextBlock("qqq");
        const Vector3 home = block->HomePosition();
        const Vector3 aim = PlayFixture::Cell(r.target.column, r.target.row) + Vector3{r.offset.x, r.offset.y, 0};
        const Cell snapped = Board::CellAt(MainSceneLayout::GridFirst, Board::NearestLatticePoint(aim));
        std::vector<Cell> cells;
        std::vector<std::array<int, 2>> expectedCells;
        for (const Cell offset : block->LetterOffsets()) {
            cells.push_back(snapped + offset);
            expectedCells.push_back({snapped.column + offset.column, snapped.row + offset.row});
        }
        const bool lands = Board::Fits(grid, block->LetterOffsets(), snapped);
        const bool withinHalfACell = std::abs(r.offset.x) < 0.5f && std::abs(r.offset.y) < 0.5f;
        const std::string label =
            std::string(r.board) + " board, offset " + std::to_string(r.offset.x) + ", " + std::to_string(r.offset.y);
        if (withinHalfACell) {
            EXPECT_TRUE(lands) << label << ": the table aims at a free place";
        }

        play.HoldOver(block, aim);
        EXPECT_EQ(OutlineOf(block), ExpectedOutline(*play.hand, grid, cells)) << label;
        play.world.Release();
        play.world.Step();
        const TurnRecord* turn = play.WaitForTurn();
        if (lands) {
            EXPECT_NE(turn, nullptr) << label;
            if (turn) {
                EXPECT_EQ(turn->cells, expectedCells) << label;
            }
        } else {
            EXPECT_EQ(turn, nullptr) << label;
            EXPECT_EQ(play.score->Moves(), 0) << label;
            EXPECT_NEAR((block->transform().Position() - home).Length(), 0, 1e-3) << label;
        }
    }
}

} // namespace
} // namespace zuno::testkit
