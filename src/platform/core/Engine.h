#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/PlatformBackend.h"
#include "platform/core/Random.h"
#include "platform/core/Registry.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace zuno {

struct EngineConfig {
    bool fixedStep = true; // false: measure real time between frames
    float fixedDelta = 1.0f / 60.0f;
    std::uint64_t seed = 1;
    // Real-time mode only: the loop sleeps so it runs no faster than this (0: as fast as it can).
    float maxFrameRate = 0;
};

// The frame loop and the one owner of engine state: the clocks, input, both random streams, the
// world and, in its registry, every module's state (live cameras, colliders, canvases, audio
// sources, the cursor, the sound device in use, ...). The static facades (Time, Input,
// Random::Shared, Camera::Main, Physics2D, ...) read the current engine and nothing else, so an
// engine made after another was destroyed starts clean. One engine is current at a time; tests
// make a fresh one per test.
class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Inline: every facade and registry query asks for it.
    static Engine* Current() { return current; }
    static Engine& Require();

    Scene& scene() { return *world; }
    SceneManager& scenes() { return sceneManager; }
    Scheduler& scheduler() { return routines; }
    InputState& input() { return inputState; }
    Clock& clock() { return clocks; }
    Random& random() { return rng; }
    Random& cosmeticRandom() { return cosmeticRng; }
    Registry& registry() { return state; }
    const EngineConfig& config() const { return settings; }

    void SetBackend(PlatformBackend* backend) { platform = backend; }
    void SetMaxFrameRate(float framesPerSecond) { settings.maxFrameRate = framesPerSecond; }
    PlatformBackend* backend() const { return platform; }
    Vector2 ScreenSize() const;
    ScreenInsets SafeInsets() const;

    // Called once per frame after the scene's own work and before drawing (audio, network polls).
    void AddFrameHook(std::function<void()> hook) { hooks.push_back(std::move(hook)); }

    // One frame:
    //   1. clocks advance (fixed or measured unscaled delta, capped; scaled = unscaled × time scale)
    //   2. input events are latched into this frame's edges
    //   3. first-frame calls (Start) of components that have not had theirs
    //   4. per-frame calls (Update), in creation order
    //   5. timed routines and delayed calls that are due, in the order they were started
    //   6. a pending scene load completes at the frame boundary and reports done
    //   7. destroyed objects are freed
    //   8. frame hooks, then drawing
    void Step();
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) Step();
    }
    // Steps until Application::Quit or the backend's quit request.
    void Run();

    void RequestQuit() { quit = true; }
    // Off where the game cannot close itself, as in a browser tab: no quit button is offered.
    void SetCanQuit(bool can) { canQuit = can; }
    bool CanQuit() const { return canQuit; }
    bool QuitRequested() const { return quit || (platform && platform->QuitRequested()); }

private:
    static inline Engine* current = nullptr;
    EngineConfig settings;
    Clock clocks;
    Random rng;
    Random cosmeticRng;
    InputState inputState;
    Registry state;     // declared before the world: components leave their lists as the world goes
    Scheduler routines; // declared before the world so routines outlive the components they belong to
    SceneManager sceneManager;
    std::unique_ptr<Scene> world;
    PlatformBackend* platform = nullptr;
    std::vector<std::function<void()>> hooks;
    std::chrono::steady_clock::time_point lastFrame;
    bool started = false;
    bool quit = false;
    bool canQuit = true;
};

// Convenience for game code, all on the current engine's world.
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
void Destroy(GameObject* object);
void Destroy(Component* component);
// Marks the root of `object` to survive scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* Instantiate(const Prefab<T>& prefab, Vector3 position, Quaternion rotation = {}, Transform* parent = nullptr) {
    return Engine::Require().scene().Instantiate(prefab, position, rotation, parent);
}

} // namespace zuno
