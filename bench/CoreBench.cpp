/*
 * Times a circle overlap query in a crowded physics scene, built once and left unchanged while the
 * query point moves over the board.
 */
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/physics/Physics2D.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

// A full board: 80 cell colliders and 80 placed tiles grouped in blocks of four.
void BM_OverlapCircleFullBoard(benchmark::State& state) {
    testkit::TestWorld world;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 10; ++c) {
            GameObject* cell = CreateGameObject("cell");
            cell->layer = 6;
            cell->transform().SetPosition({-6.5f + c, 4.0f - r, 0});
            cell->AddComponent<BoxCollider2D>()->size = {0.2f, 0.2f};
        }
    for (int b = 0; b < 20; ++b) {
        GameObject* block = CreateGameObject("block");
        block->transform().SetPosition({-6.5f + (b % 5) * 2, 4.0f - (b / 5) * 2, 0});
        block->transform().RotateZ(90);
        for (int t = 0; t < 4; ++t) {
            GameObject* tile = CreateGameObject("tile", &block->transform());
            tile->layer = 7;
            // The four tiles form a two-by-two square around local offsets 0 and 1: t = 3 gives
            // (1, -1).
            tile->transform().SetLocalPosition({static_cast<float>(t % 2), -static_cast<float>(t / 2), 0});
            tile->AddComponent<BoxCollider2D>()->size = {0.9f, 0.9f};
        }
    }
    world.Step();
    // Only layer 7 is asked for, so the cell colliders on layer 6 are in the scene but must not be
    // reported.
    const LayerMask placed = LayerBit(7);
    int i = 0;
    for (auto _ : state) {
        // Walks the board column by column, then row by row, repeating after 80 queries: i = 37
        // gives column 7, row 3, so the point (0.5, 1).
        const Vector2 p{-6.5f + (i % 10), 4.0f - (i / 10 % 8)};
        benchmark::DoNotOptimize(Physics2D::OverlapCircle(p, 0.1f, placed));
        ++i;
    }
}
BENCHMARK(BM_OverlapCircleFullBoard);

} // namespace
} // namespace zuno
