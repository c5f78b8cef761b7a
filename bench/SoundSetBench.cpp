#include <benchmark/benchmark.h>

#include "content/sounds/SoundSet.h"

namespace zuno {
namespace {

// The whole sound set as the game makes it at start-up: 30 effects and two music loops.
void BM_SynthesizeSoundSet(benchmark::State& state) {
    for (auto _ : state) {
        SoundSet set = SoundSet::Synthesize();
        benchmark::DoNotOptimize(set.music.back()->samples.data());
    }
}
BENCHMARK(BM_SynthesizeSoundSet)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zuno
