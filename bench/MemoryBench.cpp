#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "app/Autoplay.h"
#include "content/GameAudio.h"
#include "content/scenes/MainScene.h"
#include "content/sounds/SoundSet.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/TextAsset.h"
#include "platform/store/MemoryPreferences.h"
#include "platform/store/Preferences.h"
#include "play/Hand.h"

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
    const std::filesystem::path content = Paths::DefaultContentDir();
    MemoryPreferences preferences;
    Preferences::Use(&preferences);
    for (auto _ : state) {
        Engine engine(EngineConfig{true, 1.0f / 60.0f, 7});
        SdlOptions window;
        window.width = 1280;
        window.height = 720;
        window.offscreen = true;
        window.software = true;
        window.vsync = false;
        SdlBackend backend(content, window);
        if (!backend.Ok()) {
            state.SkipWithError(backend.Error().c_str());
            break;
        }
        engine.SetBackend(&backend);
        AddAudioManager(SoundSet::Synthesize());
        MainSceneOptions scene;
        scene.wordList = TextAsset::Load(content / "words.txt", nullptr);
        scene.mascot = true;
        RegisterMainScene(engine.scenes(), scene);
        engine.scenes().LoadNow("Main");
        Hand* hand = FindPlayDriver(engine.scene());
        AutoplayBot bot(engine);
        bot.Attach(hand);
        for (int frame = 0; frame < 20000 && bot.Placements() < 10 && !hand->IsGameOver(); ++frame) {
            bot.BeforeFrame();
            engine.Step();
        }
        engine.Step(60);
        state.counters["VmRSS_MB"] = ResidentMegabytes();
        state.counters["turns"] = bot.Placements();
        engine.scene().DestroyAllButPersistent();
    }
    Preferences::Use(nullptr);
}
BENCHMARK(BM_ResidentMemoryAfterTenTurns)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace zuno
