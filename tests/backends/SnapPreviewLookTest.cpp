#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "testkit/PlayFixture.h"
#include "testkit/TextLook.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno::testkit {
namespace {

// The glow under a held block as the renderer draws it: a bar held a little off the cells it
// would snap to, once where it fits and once over a placed tile, at the shapes a player uses.
// Where the block does not cover it, a glowing cell reads green (fits) or red (clashes) against
// the bare board cell beside it.
TEST(SnapPreviewLook, TheGlowShowsGreenOrRedBesideTheHeldBlock) {
    for (const auto& [w, h] :
         {std::pair{1280, 720}, std::pair{390, 844}, std::pair{600, 1000}, std::pair{2560, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        for (const bool clash : {false, true}) {
            auto backend = OpenOffscreenSdl(w, h);
            ASSERT_TRUE(backend->Ok()) << backend->Error();
            auto play = std::make_unique<PlayFixture>("cat\n");
            play->world.engine().SetBackend(backend.get());
            play->world.Step();
            if (clash) play->PlaceLetter(3, 4, "q");
            TileBlock* block = play->NextBlock("cat");
            ASSERT_NE(block, nullptr);
            // Up and right of the cells, so their lower left corners show.
            play->HoldOver(block, PlayFixture::Cell(1, 4) + Vector3{0.42f, 0.42f, 0});
            play->world.Step(2);
            const FrameCapture frame = DrawAndRead(*backend, play->world.scene(),
                                                   std::string("snap_") + (clash ? "clash_" : "fit_") + size + ".png");
            // The lower left corner of the first cell it would take, and the same corner of a bare cell.
            const Camera* cam = Camera::Main();
            const auto pixel = [&](int column, int row) {
                const Vector3 s = cam->WorldToScreenPoint(PlayFixture::Cell(column, row) + Vector3{-0.25f, -0.3f, 0});
                return frame.At(static_cast<int>(s.x), h - 1 - static_cast<int>(s.y));
            };
            const Color lit = pixel(1, 4);
            const Color bare = pixel(1, 6);
            if (clash) {
                EXPECT_GT(lit.r - lit.b, bare.r - bare.b + 0.1f) << "no red glow at " << size;
            } else {
                EXPECT_GT(lit.g - lit.r, bare.g - bare.r + 0.05f) << "no green glow at " << size;
            }
        }
    }
}

} // namespace
} // namespace zuno::testkit
