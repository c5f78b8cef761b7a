#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "BotGames.h"
#include "content/GameAudio.h"
#include "content/sounds/SoundSet.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryPreferences.h"
#include "platform/store/Preferences.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno {
namespace {

// The process's resident set in megabytes, from /proc/self/status (0 where there is none).
double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// The game as the desktop runs it (software renderer, 1280 × 720, sounds and music, mascot and
// decorations), every frame drawn, while the bot places ten blocks. Run it on its own
// (--benchmark_filter=BM_ResidentMemoryAfterTenTurns): the figure is the whole process's.
void BM_ResidentMemoryAfterTenTurns(benchmark::State& state) {
    MemoryPreferences preferences;
    for (auto _ : state) {
        Engine engine(EngineConfig{true, 1.0f / 60.0f, 7});
        Preferences::Use(&preferences);
        const auto backend = testkit::OpenOffscreenSdl(1280, 720);
        if (!backend->Ok()) {
            state.SkipWithError(backend->Error().c_str());
            break;
        }
        engine.SetBackend(backend.get());
        AddAudioManager(SoundSet::Synthesize());
        const int turns = PlayDesktopGame(engine, 10);
        engine.Step(60);
        state.counters["VmRSS_MB"] = ResidentMegabytes();
        state.counters["turns"] = turns;
        engine.scene().DestroyAllButPersistent();
    }
}
BENCHMARK(BM_ResidentMemoryAfterTenTurns)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace zuno
