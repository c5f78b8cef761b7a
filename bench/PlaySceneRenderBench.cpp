#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/Autoplay.h"
#include "content/scenes/MainScene.h"
#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/sdl/SdlBackend.h"
#include "platform/backends/sdl/SdlBlitter.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/core/TextAsset.h"
#include <chrono>
#include <SDL.h>
#include "platform/store/MemoryPreferences.h"
#include "platform/store/Preferences.h"
#include "play/Hand.h"
#include "platform/render/DrawList.h"
#include "platform/ui/FrameDrawList.h"
#include <cstdio>
#include <cstdlib>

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
        engine.Step(2);
        if (std::getenv("DUMPLIST")) {
            DrawList list;
            FrameDrawList::Build(engine.scene(), {1280, 720}, list);
            for (const DrawCommand& c : list.Commands())
                std::printf("%d %s fit=%d size=%.0fx%.0f a=%.2f rgb=%.2f,%.2f,%.2f deg=%.1f flip=%d%d uv=%.2f,%.2f\n", int(c.kind),
                            c.sprite ? c.sprite->name.c_str() : std::string(c.text).c_str(), int(c.fit), c.size.x, c.size.y,
                            c.color.a, c.color.r, c.color.g, c.color.b, c.degrees, c.flipX, c.flipY, c.uvRect.width, c.uvRect.height);
            auto& bl = backend.blitter(); SDL_Renderer* sr = SDL_GetRenderer(SDL_GetWindowFromID(1)); SDL_RenderFlush(sr);
            for (const DrawCommand& c : list.Commands()) {
                auto t0 = std::chrono::steady_clock::now();
                for (int k = 0; k < 50; ++k) { if (c.kind == DrawKind::Picture) bl.DrawPicture(c); else if (c.kind == DrawKind::Text) bl.DrawText(c); SDL_RenderFlush(sr); }
                double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 50;
                std::printf("T %8.1f us %d %s size=%.0fx%.0f a=%.2f deg=%.1f\n", us, int(c.kind), c.sprite ? c.sprite->name.c_str() : std::string(c.text).c_str(), c.size.x, c.size.y, c.color.a, c.degrees);
            }
        }
        for (auto _ : state) engine.Step();
        engine.scene().DestroyAllButPersistent();
    }
    Preferences::Use(nullptr);
}
BENCHMARK(BM_RenderMainSceneSoftware)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zuno
