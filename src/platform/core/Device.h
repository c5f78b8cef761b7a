#pragma once
#include <functional>

namespace zuno {

// What the device around the game offers for feel: a short vibration (a phone's browser has one),
// and the player's system-wide wish for less motion. The backend that has them installs them;
// elsewhere a vibration does nothing and motion is full. Both are the current engine's.
class Device {
public:
    using VibrateHook = std::function<void(int milliseconds)>;
    static void Vibrate(int milliseconds);
    static void SetVibrateHook(VibrateHook hook);

    static bool ReducedMotion();
    static void SetReducedMotion(bool reduced);
};

} // namespace zuno
