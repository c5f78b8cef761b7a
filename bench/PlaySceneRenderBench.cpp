#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BotGames.h"
#include "CallgrindCollect.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryPreferences.h"
#include "platform/store/Preferences.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno {
namespace {

// The real play scene, decorations and mascot included, after the bot has placed six blocks,
// drawn by the software renderer at 1280 × 720. Each measured frame also steps the game, so the
// tweens, particles and decorations move as they do on screen.
void BM_RenderMainSceneSoftware(benchmark::State& state) {
    MemoryPreferences preferences;
    {
        Engine engine(EngineConfig{true, 1.0f / 60.0f, 7});
        Preferences::Use(&preferences);
        const auto backend = testkit::OpenOffscreenSdl(1280, 720);
        if (!backend->Ok()) {
            state.SkipWithError(backend->Error().c_str());
            return;
        }
        HeadlessBackend quiet(backend->ScreenSize());
        engine.SetBackend(&quiet);
        PlayDesktopGame(engine, 6);
        engine.Step(30);
        engine.SetBackend(backend.get());
        engine.Step(10);
        {
            CallgrindCollect counted;
            for (auto _ : state) engine.Step();
        }
        // Set ZUNO_RENDER_BENCH_PNG to look at the last frame drawn.
        if (const char* png = std::getenv("ZUNO_RENDER_BENCH_PNG")) backend->SaveScreenshot(png);
        engine.scene().DestroyAllButPersistent();
    }
}
BENCHMARK(BM_RenderMainSceneSoftware)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zuno
