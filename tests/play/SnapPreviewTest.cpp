#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/backends/headless/RecordingBlitter.h"
#include "platform/render/Camera.h"
#include "play/SnapPreview.h"
#include "testkit/PlayFixture.h"

namespace zuno {
namespace {

using testkit::PlayFixture;

struct Preview {
    PlayFixture play{"cat\n"};
    RecordingBlitter recorder;
    Preview() { play.world.backend.blitter = &recorder; }

    // The frame's draws of `art`, bottom first, with their place in the frame.
    std::vector<std::pair<std::size_t, RecordingBlitter::Draw>> Draws(const std::string& art) const {
        std::vector<std::pair<std::size_t, RecordingBlitter::Draw>> found;
        const auto& frame = recorder.Frame();
        for (std::size_t i = 0; i < frame.size(); ++i)
            if (frame[i].kind == DrawKind::Picture && frame[i].name == art) found.emplace_back(i, frame[i]);
        return found;
    }
    // Deals the bar "cat", holds it over cells 1 to 3 of row 2 and draws a frame; null when no
    // block was dealt.
    TileBlock* HoldBarAtLeftOfRow2() {
        TileBlock* block = play.NextBlock("cat");
        if (!block) return nullptr;
        play.HoldOver(block, PlayFixture::Cell(1, 2));
        play.world.Step();
        return block;
    }
    static Vector2 OnScreen(int column, int row) {
        return Camera::Main()->WorldToScreenPoint(PlayFixture::Cell(column, row)).xy();
    }
    static bool At(const RecordingBlitter::Draw& d, Vector2 p) {
        return std::fabs(d.position.x - p.x) < 1 && std::fabs(d.position.y - p.y) < 1;
    }
};

// Over free cells the three cells of a bar glow green, under the block and over the board.
TEST(SnapPreview, TheCellsAFittingBlockWouldTakeGlowGreenUnderIt) {
    Preview p;
    TileBlock* block = p.HoldBarAtLeftOfRow2();
    ASSERT_NE(block, nullptr);
    const auto glows = p.Draws("snap_glow");
    ASSERT_EQ(glows.size(), 3u);
    for (int c = 0; c < 3; ++c) {
        const Vector2 cell = Preview::OnScreen(1 + c, 2);
        bool found = false;
        for (const auto& [index, d] : glows) found = found || Preview::At(d, cell);
        EXPECT_TRUE(found) << "no glow on cell " << 1 + c;
    }
    for (const auto& [index, d] : glows) {
        EXPECT_GT(d.color.g, d.color.r) << "green";
        EXPECT_LT(d.color.a, 0.5f) << "faint";
    }
    EXPECT_TRUE(p.Draws("snap_cross").empty());
    // Under every tile of the held block, over every board cell.
    for (const auto& [tileIndex, tile] : p.Draws("tile")) EXPECT_LT(glows.back().first, tileIndex);
    for (const auto& [cellIndex, cell] : p.Draws("cell")) EXPECT_GT(glows.front().first, cellIndex);
}

// Where a placed tile is in the way the cells glow red, and the clashing cell carries a cross
// over the placed tile, so it reads without colour. Off the board and after the drop, nothing.
TEST(SnapPreview, ABlockThatClashesGlowsRedWithACrossOnTheTakenCell) {
    Preview p;
    p.play.PlaceLetter(3, 2, "q");
    TileBlock* block = p.HoldBarAtLeftOfRow2();
    ASSERT_NE(block, nullptr);
    const auto glows = p.Draws("snap_glow");
    ASSERT_EQ(glows.size(), 3u);
    for (const auto& [index, d] : glows) EXPECT_GT(d.color.r, d.color.g) << "red";
    const auto crosses = p.Draws("snap_cross");
    ASSERT_EQ(crosses.size(), 1u);
    EXPECT_TRUE(Preview::At(crosses[0].second, Preview::OnScreen(3, 2)));
    // The placed tile is drawn first (it is not the held block's), the cross on top of it.
    bool placedUnder = false;
    for (const auto& [tileIndex, tile] : p.Draws("tile"))
        placedUnder = placedUnder || (Preview::At(tile, Preview::OnScreen(3, 2)) && tileIndex < crosses[0].first);
    EXPECT_TRUE(placedUnder);

    // Wholly off the board: no cell to light.
    p.play.world.PointerToWorld((PlayFixture::Cell(14, 2) - block->GrabOffset()).xy());
    p.play.world.Step(2);
    EXPECT_TRUE(p.Draws("snap_glow").empty());
    // Back over the board and released: the glow goes with the hold.
    p.play.world.PointerToWorld((PlayFixture::Cell(1, 4) - block->GrabOffset()).xy());
    p.play.world.Step(2);
    EXPECT_EQ(p.Draws("snap_glow").size(), 3u);
    p.play.world.Release();
    p.play.world.Step(2);
    EXPECT_TRUE(p.Draws("snap_glow").empty());
}

} // namespace
} // namespace zuno
