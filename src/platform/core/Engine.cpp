/*
 * Runs the frame loop and gives the static facades their one current engine. The constructor
 * claims that place and the destructor releases it; a second engine, or a service used without
 * one, aborts the program. Each step moves the clocks first, then input, game code, routines,
 * scene loads and cleanup, so later stages see what earlier ones did in the same frame. Run
 * repeats steps until a quit is requested, sleeping between them when a frame rate is set.
 */
#include "platform/core/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "platform/core/Log.h"

namespace zuno {

void Clock::Advance(float unscaledDelta) {
    // A long stall counts as at most maxDeltaTime, so realTime can fall behind the wall clock.
    unscaledDeltaTime = std::min(unscaledDelta, maxDeltaTime);
    // At a time scale of 0 the game time stands still while realTime and the frame count go on.
    deltaTime = unscaledDeltaTime * timeScale;
    realTime += unscaledDeltaTime;
    gameTime += deltaTime;
    ++frame;
}

float Time::DeltaTime() { return Engine::Require().clock().deltaTime; }
float Time::UnscaledDeltaTime() { return Engine::Require().clock().unscaledDeltaTime; }
float Time::GameTime() { return static_cast<float>(Engine::Require().clock().gameTime); }
float Time::RealTime() { return static_cast<float>(Engine::Require().clock().realTime); }
float Time::TimeScale() { return Engine::Require().clock().timeScale; }
// Negative scales become 0, so this setter cannot make game time run backwards.
void Time::SetTimeScale(float scale) { Engine::Require().clock().timeScale = scale < 0 ? 0 : scale; }
std::uint64_t Time::FrameCount() { return Engine::Require().clock().frame; }

Engine::Engine(EngineConfig config)
    : settings(config), rng(config.seed), cosmeticRng(Random::CosmeticSeed(config.seed)),
      world(std::make_unique<Scene>()) {
    if (current) {
        std::fprintf(stderr, "zuno: a second engine was created while one is running\n");
        std::abort();
    }
    // Set only after the world is built, so code that asks for the current engine during the Scene
    // constructor finds none.
    current = this;
    sceneManager.world = world.get();
}

Engine::~Engine() {
    // The world goes first (its destructor runs the components' OnDestroy with the engine still current).
    world.reset();
    // Comes after the world, because component memberships erase themselves from lists held in
    // this registry.
    state.Clear();
    current = nullptr;
}

Engine& Engine::Require() {
    if (!current) {
        std::fprintf(stderr, "zuno: engine service used with no engine running\n");
        std::abort();
    }
    return *current;
}

Vector2 Engine::ScreenSize() const { return platform ? platform->ScreenSize() : Vector2{1280, 720}; }

ScreenInsets Engine::SafeInsets() const { return platform ? platform->SafeInsets() : ScreenInsets{}; }

void Engine::Step() {
    // 1. Clocks.
    float delta = settings.fixedDelta;
    const auto now = std::chrono::steady_clock::now();
    if (!settings.fixedStep) {
        // The first frame has no earlier time to measure from, so it uses the fixed delta.
        delta = started ? std::chrono::duration<float>(now - lastFrame).count() : settings.fixedDelta;
    }
    lastFrame = now;
    started = true;
    clocks.Advance(delta);
    // The scheduler gets the new times before Start and Update run, ahead of its own step below.
    routines.Sync(clocks.gameTime, clocks.realTime, clocks.frame);

    // 2. Input edges for this frame.
    if (platform) platform->PollEvents(inputState);
    // Follows polling, so events the backend feeds there count in this frame.
    inputState.Latch();

    // 3. and 4. First-frame calls, then per-frame calls.
    world->RunStarts();
    world->RunUpdates();

    // 5. Timed routines and delayed calls.
    routines.Step(clocks.gameTime, clocks.realTime, clocks.frame);

    // 6. Scene loads complete at the frame boundary.
    sceneManager.CompletePending(*world);

    // 7. Free what was destroyed.
    world->FreeDestroyed();

    // 8. Services, then drawing.
    for (auto& hook : hooks) hook();
    // Drawing comes after the cleanup, so objects freed above are no longer in the world it gets.
    if (platform) platform->Present(*world);
}

void Engine::Run() {
    using Clock = std::chrono::steady_clock;
    // The pace is worked out once, before the first frame; a rate of 60 gives a period of about
    // 16.7 ms.
    const bool paced = !settings.fixedStep && settings.maxFrameRate > 0;
    const auto period =
        paced ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / settings.maxFrameRate))
              : Clock::duration::zero();
    auto next = Clock::now();
    while (!QuitRequested()) {
        Step();
        if (!paced) continue;
        // Without a display that paces presenting, a frame loop would spin a core for nothing.
        next += period;
        // Deadlines advance by whole periods, so a slightly late wake-up shortens the next sleep.
        // When a frame overruns its deadline, the schedule restarts from now: with a 10 ms period,
        // a 25 ms frame is not followed by a burst of catch-up frames.
        const auto now = Clock::now();
        if (next > now)
            std::this_thread::sleep_until(next);
        else
            next = now;
    }
}

GameObject* CreateGameObject(std::string name, Transform* parent) {
    return Engine::Require().scene().CreateObject(std::move(name), parent);
}

void Destroy(GameObject* object) { Engine::Require().scene().Destroy(object); }
void Destroy(Component* component) { Engine::Require().scene().Destroy(component); }

void DontDestroyOnLoad(GameObject* object) {
    // The flag goes on the root, so marking a child keeps its whole tree. Null is ignored.
    if (object) object->transform().Root().gameObject().dontDestroyOnLoad = true;
}

} // namespace zuno
