#include <benchmark/benchmark.h>

#include "content/scenes/Blocks.h"
#include "content/scenes/MainScene.h"
#include "platform/core/TextAsset.h"
#include "play/Hand.h"
#include "play/TileBlock.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

// One frame of the play scene while the player drags a block over a board three quarters full:
// the picker's query, the drag step's twelve placement queries, the tweens and the score display.
void BM_PlayFrameDuringDrag(benchmark::State& state) {
    testkit::TestWorld world(7);
    BuildMainScene({TextAsset::FromString("cat\ncats\ndog\nsat\ncrate\n", "bench"), {}});
    Hand* hand = FindPlayDriver(world.scene());
    // 60 of the 80 cells taken, leaving the right-hand two columns free.
    for (int r = 0; r < Board::Rows; ++r)
        for (int c = 0; c < 8; ++c)
            if (r * 8 + c < 60) {
                Tile* tile = MakeTile(nullptr, Board::CellCentre(MainSceneLayout::GridFirst, {c, r}));
                tile->gameObject().layer = PlayLayers::Placed;
                tile->SetLetter("q");
                hand->LayTile({c, r}, tile);
            }
    world.StepSeconds(1);
    TileBlock* block = hand->Current();
    if (!block) {
        state.SkipWithError("no block in the hand");
        return;
    }
    world.PointerToWorld(block->tiles.front()->transform().Position().xy());
    world.Step();
    world.Press();
    world.Step();
    if (!block->IsHeld()) {
        state.SkipWithError("the block was not grabbed");
        return;
    }

    const Vector2 over[2] = {{-2.3f, 0.2f}, {1.6f, -1.1f}};
    int i = 0;
    for (auto _ : state) {
        world.PointerToWorld(over[i++ & 1]);
        world.Step();
    }
    benchmark::DoNotOptimize(block->transform().Position());
}
BENCHMARK(BM_PlayFrameDuringDrag);

} // namespace
} // namespace zuno
