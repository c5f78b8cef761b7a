#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "CallgrindCollect.h"
#include "app/Autoplay.h"
#include "content/scenes/MainScene.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/TextAsset.h"
#include "platform/store/MemoryPreferences.h"
#include "platform/store/Preferences.h"
#include "play/Hand.h"

namespace zuno {
namespace {

// The real play scene, decorations and mascot included, after the bot has placed six blocks,
// drawn by the software renderer at 1280 × 720. Each measured frame also steps the game, so the
// tweens, particles and decorations move as they do on screen.
void BM_RenderMainSceneSoftware(benchmark::State& state) {
    const std::filesystem::path content = Paths::DefaultContentDir();
    MemoryPreferences preferences;
    Preferences::Use(&preferences);
    {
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
            Preferences::Use(nullptr);
            return;
        }
        HeadlessBackend quiet(backend.ScreenSize());
        engine.SetBackend(&quiet);
        MainSceneOptions scene;
        scene.wordList = TextAsset::Load(content / "words.txt", nullptr);
        scene.mascot = true;
        RegisterMainScene(engine.scenes(), scene);
        engine.scenes().LoadNow("Main");
        Hand* hand = FindPlayDriver(engine.scene());
        AutoplayBot bot(engine);
        bot.Attach(hand);
        for (int frame = 0; frame < 20000 && bot.Placements() < 6 && !hand->IsGameOver(); ++frame) {
            bot.BeforeFrame();
            engine.Step();
        }
        engine.Step(30);
        engine.SetBackend(&backend);
        engine.Step(10);
        {
            CallgrindCollect counted;
            for (auto _ : state) engine.Step();
        }
        // Set ZUNO_RENDER_BENCH_PNG to look at the last frame drawn.
        if (const char* png = std::getenv("ZUNO_RENDER_BENCH_PNG")) backend.SaveScreenshot(png);
        engine.scene().DestroyAllButPersistent();
    }
    Preferences::Use(nullptr);
}
BENCHMARK(BM_RenderMainSceneSoftware)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zuno
