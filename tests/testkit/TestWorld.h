#pragma once
#include <cmath>
#include <memory>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/headless/RecordingAudioDevice.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/store/MemoryPreferences.h"

namespace zuno::testkit {

// A headless engine for one test: fixed steps of 1/60 s, a seeded random source, a captured
// log, in-memory preferences, a recording sound device, and scripted pointer and keys.
// Build a scene in it and step it.
class TestWorld {
public:
    explicit TestWorld(std::uint64_t seed = 1, Vector2 screen = {1280, 720});
    ~TestWorld();

    Engine& engine() { return *engineHolder; }
    Scene& scene() { return engineHolder->scene(); }
    const LogCapture& log() const { return capture; }

    void Step(int frames = 1) { engineHolder->Step(frames); }
    // Steps the whole number of frames that covers `seconds` of unscaled time.
    void StepSeconds(float seconds) {
        Step(static_cast<int>(std::ceil(seconds / engineHolder->config().fixedDelta - 1e-4)));
    }

    // A main orthographic camera of half-height 5 at (0, 0, -10), made on first use.
    Camera& MainCamera();

    // Pointer and keys take effect at the next Step.
    void PointerToScreen(Vector2 screen) { engineHolder->input().FeedPointer(screen); }
    void PointerToWorld(Vector2 world);
    void Press() { engineHolder->input().FeedPrimary(true); }
    void Release() { engineHolder->input().FeedPrimary(false); }
    void KeyDown(Key key) { engineHolder->input().FeedKey(key, true); }
    void KeyUp(Key key) { engineHolder->input().FeedKey(key, false); }
    void Type(const std::string& text) { engineHolder->input().FeedText(text); }

    HeadlessBackend backend;
    MemoryPreferences preferences;
    RecordingAudioDevice audio;

private:
    // The engine comes first: the log capture listens to it, and ends with it.
    std::unique_ptr<Engine> engineHolder;
    LogCapture capture;
};

} // namespace zuno::testkit
