#pragma once
#include <cstdint>

namespace zuno {

// The engine's clocks for the current frame.
struct Clock {
    double gameTime = 0; // scaled seconds since start (the game clock)
    double realTime = 0; // unscaled seconds since start
    float deltaTime = 0; // scaled length of this frame
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float maxDeltaTime = 0.25f; // a long stall counts as at most this much
    std::uint64_t frame = 0;

    void Advance(float unscaledDelta);
};

// Read access to the running engine's clocks, as game code uses them.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Scaled game time since the application started.
    static float GameTime();
    static float RealTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static std::uint64_t FrameCount();
};

} // namespace zuno
