#include <benchmark/benchmark.h>

#include "app/Autoplay.h"
#include "content/scenes/MainScene.h"
#include "testkit/TestWorld.h"

namespace zuno {
namespace {

// A whole bot game on the shipped word list, headless at full speed.
void BM_BotGame(benchmark::State& state) {
    testkit::TestWorld world;
    std::string error;
    MainSceneOptions options;
    options.wordList = TextAsset::Load(ZUNO_BINARY_DIR "/bin/content/words.txt", &error);
    if (!options.wordList) {
        state.SkipWithError(error.c_str());
        return;
    }
    RegisterMainScene(world.engine().scenes(), options);
    AutoplaySession session(world.engine());
    std::uint64_t seed = 1, frames = 0;
    for (auto _ : state) frames += session.PlayGame(seed++, 0, nullptr).frames;
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["frames_per_game"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BotGame)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);

} // namespace
} // namespace zuno
