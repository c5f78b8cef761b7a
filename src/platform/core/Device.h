#pragma once
#include <functional>
#include <string>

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

    // The system clipboard: the backend that has one installs the hook; every text copied is
    // also kept, so that a game without a window (and its tests) can read back what was copied.
    using ClipboardHook = std::function<void(const std::string& text)>;
    static void CopyText(const std::string& text);
    static void SetClipboardHook(ClipboardHook hook);
    static std::string CopiedText();

    // Today's date in UTC as "YYYY-MM-DD": the system clock's, unless a clock was given (tests
    // and the command line pick the day that way).
    using TodayClock = std::function<std::string()>;
    static std::string TodayUtc();
    static void SetTodayClock(TodayClock clock);
};

} // namespace zuno
