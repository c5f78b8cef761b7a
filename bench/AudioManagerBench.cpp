#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "audio/AudioManager.h"
#include "content/GameAudio.h"
#include "testkit/TestWorld.h"

// Counts heap allocations made while `counting` is set, to show that a warm pool plays an effect
// without allocating.
namespace {
bool counting = false;
std::size_t allocations = 0;
} // namespace

// GCC sees malloc behind new and free behind delete once both are inlined and warns, though the
// pair is the replacement's own and matches.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace zuno {
namespace {

// PlayEffectAt on a warm emitter pool through the recording device: a pool pop, a placement, a
// one-shot and the delayed return. Every 32 plays the world steps (untimed) so they all come back.
void BM_PlayEffectAtWarmPool(benchmark::State& state) {
    testkit::TestWorld world;
    AudioManager* manager = nullptr;
    {
        ConstructionScope scope(world.scene());
        manager = CreateGameObject("Audio")->AddComponent<AudioManager>();
        manager->effects = {std::make_shared<AudioClip>("click", std::vector<float>(3000, 0.1f))};
        manager->SetTemplate(EmitterTemplate());
    }
    const auto drain = [&] {
        world.StepSeconds(0.2f);
        world.audio.ClearCalls();
    };
    for (int i = 0; i < 32; ++i) manager->PlayEffectAt(0, {0, 0, 0}, 1, true);
    drain();
    for (int round = 0; round < 3; ++round) { // let every vector reach its working size
        for (int i = 0; i < 32; ++i) manager->PlayEffectAt(0, {0, 0, 0}, 1, true);
        drain();
    }

    allocations = 0;
    int played = 0;
    float x = 0;
    for (auto _ : state) {
        counting = true;
        manager->PlayEffectAt(0, {x, 1, 0}, 1, true);
        counting = false;
        x = x > 9 ? 0 : x + 1;
        if (++played % 32 == 0) {
            state.PauseTiming();
            drain();
            state.ResumeTiming();
        }
    }
    state.counters["allocs_per_play"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(std::max(played, 1)));
    state.counters["emitters"] = static_cast<double>(manager->QueuedCount());
}
BENCHMARK(BM_PlayEffectAtWarmPool);

} // namespace
} // namespace zuno
