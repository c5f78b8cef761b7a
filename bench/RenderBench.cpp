#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "CallgrindCollect.h"
#include "platform/backends/sdl/SdlBlitter.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderers.h"
#include "platform/ui/FrameDrawList.h"
#include "testkit/sdl/OffscreenSdl.h"

namespace zuno {
namespace {

SpriteRenderer* AddSprite(const char* art, Vector3 at, Vector2 size, int order, Transform* parent = nullptr,
                          Color color = Color::White()) {
    GameObject* go = CreateGameObject(art, parent);
    go->transform().SetPosition(at);
    auto* r = go->AddComponent<SpriteRenderer>();
    r->sprite = Sprite::Make(art, size);
    r->sortingOrder = order;
    r->color = color;
    return r;
}

TextRenderer* AddText(std::string text, Vector3 at, float size, int order, bool bold, Color color,
                      Transform* parent = nullptr) {
    GameObject* go = CreateGameObject("text", parent);
    go->transform().SetPosition(at);
    auto* t = go->AddComponent<TextRenderer>();
    t->text = std::move(text);
    t->fontSize = size;
    t->bold = bold;
    t->color = color;
    t->sortingOrder = order;
    return t;
}

// The play screen with a board three-quarters full: background, 80 cells, 15 placed blocks of four
// tiles with their connectors and letters, a block in the hand with white outlines, and the score,
// multiplier and message texts. 201 sprites and 100 texts.
void BuildPlayScreen() {
    GameObject* cam = CreateGameObject("Main Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    const Color ink = Color::Rgb(74, 59, 42);
    AddSprite("background", {0, 0}, {24, 10.2f}, -100);
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 10; ++c) AddSprite("cell", {-7.5f + c, 3.0f - r}, {1, 1}, -10);
    int letter = 0;
    // Fifteen placed blocks (60 tiles): two-by-two squares filling the board's top six rows.
    for (int b = 0; b < 15; ++b) {
        GameObject* block = CreateGameObject("block");
        block->transform().SetPosition({-7.5f + (b % 5) * 2, 3.0f - (b / 5) * 2, 0});
        block->AddComponent<SortingGroup>();
        const Vector3 origin = block->transform().Position();
        for (int t = 0; t < 4; ++t) {
            const Vector3 at = origin + Vector3{static_cast<float>(t % 2), -static_cast<float>(t / 2), 0};
            AddSprite("tile", at, {1, 1}, 1, &block->transform());
            AddText(std::string(1, static_cast<char>('A' + (letter++ * 7) % 26)), at, 0.8f, 3, true, ink,
                    &block->transform());
        }
        AddSprite("connector", origin + Vector3{0.5f, 0, 0}, {0.5f, 0.5f}, 0, &block->transform());
        AddSprite("connector", origin + Vector3{0.5f, -1, 0}, {0.5f, 0.5f}, 0, &block->transform());
        AddSprite("connector", origin + Vector3{0, -0.5f, 0}, {0.5f, 0.5f}, 0, &block->transform())
            ->transform()
            .SetRotation(Quaternion::AngleZ(90));
    }
    // The hand with an L-shaped block, outlined white because the pointer is over it.
    AddSprite("hand_area", {5.8f, -1}, {4.5f, 4.5f}, -5);
    GameObject* hand = CreateGameObject("hand block");
    hand->AddComponent<SortingGroup>()->sortingOrder = 10;
    const Vector3 cells[] = {{5.3f, 0.5f}, {5.3f, -0.5f}, {5.3f, -1.5f}, {6.3f, -1.5f}};
    for (Vector3 at : cells) {
        AddSprite("tile", at, {1, 1}, 1, &hand->transform());
        AddSprite("tile_focus", at, {1.15f, 1.15f}, 2, &hand->transform());
        AddText(std::string(1, static_cast<char>('A' + (letter++ * 7) % 26)), at, 0.8f, 3, true, ink,
                &hand->transform());
    }
    // Score, multiplier and the texts around them.
    AddSprite("panel", {5.8f, 3.3f}, {4.5f, 2.2f}, -5);
    AddText("1234", {5.8f, 3.6f}, 1.0f, 5, true, Color::Rgb(60, 50, 120));
    AddText("x3", {5.8f, 2.7f}, 0.6f, 5, true, Color::Rgb(255, 120, 40));
    for (int i = 0; i < 32; ++i)
        AddText(i % 2 ? "<color=#FF6B6B>GREAT</color> word!" : "+16", {-8.0f + (i % 8) * 2.1f, -4.6f + (i / 8) * 0.3f},
                0.25f, 6, false, Color::White());
}

struct Fixture {
    Fixture() : backend(testkit::OpenOffscreenSdl(1280, 720)) {
        engine = std::make_unique<Engine>();
        engine->SetBackend(backend.get());
        BuildPlayScreen();
    }
    std::unique_ptr<SdlBackend> backend;
    std::unique_ptr<Engine> engine;
};

// One frame of the play screen at 1280 × 720 with the software renderer, art and texts cached.
void BM_RenderPlayFrameSoftware(benchmark::State& state) {
    Fixture f;
    if (!f.backend->Ok()) {
        state.SkipWithError(f.backend->Error().c_str());
        return;
    }
    // A few frames first, as the game has drawn before any frame a player sees in play.
    for (int i = 0; i < 10; ++i) f.backend->Present(f.engine->scene());
    {
        CallgrindCollect counted;
        for (auto _ : state) f.backend->Present(f.engine->scene());
    }
    // Set ZUNO_RENDER_BENCH_PNG to look at the frame that was measured.
    if (const char* png = std::getenv("ZUNO_RENDER_BENCH_PNG")) f.backend->SaveScreenshot(png);
}
BENCHMARK(BM_RenderPlayFrameSoftware)->Unit(benchmark::kMillisecond);

// The engine's share of a frame: the play screen's sorted draw list, without rasterizing.
void BM_RenderBuildDrawList(benchmark::State& state) {
    Fixture f;
    DrawList list;
    for (auto _ : state) {
        FrameDrawList::Build(f.engine->scene(), {1280, 720}, list);
        benchmark::DoNotOptimize(list.Commands().data());
    }
    state.counters["commands"] = static_cast<double>(list.Commands().size());
}
BENCHMARK(BM_RenderBuildDrawList)->Unit(benchmark::kMicrosecond);

// The first frame: every picture rasterized from SVG and every text rendered, as at start-up.
void BM_RenderPlayFrameColdCaches(benchmark::State& state) {
    Fixture f;
    if (!f.backend->Ok()) {
        state.SkipWithError(f.backend->Error().c_str());
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        f.backend->blitter().sprites().Clear();
        f.backend->blitter().texts().Clear();
        state.ResumeTiming();
        f.backend->Present(f.engine->scene());
    }
}
BENCHMARK(BM_RenderPlayFrameColdCaches)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zuno
