/*
 * Keeps the device hooks and settings in the current engine's registry, so they last no longer
 * than that engine. With no engine running, setters, vibration and copying do nothing and queries
 * return false or empty text. The date is the exception, as it falls back to the system clock.
 */
#include "platform/core/Device.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/core/Engine.h"

namespace zuno {

namespace {
// What the current engine's backend installed.
struct DeviceFeel {
    Device::VibrateHook vibrate;
    bool reducedMotion = false;
    Device::ClipboardHook clipboard;
    std::string copied;
    Device::TodayClock today;
};

DeviceFeel* Feel() {
    Engine* engine = Engine::Current();
    return engine ? &engine->registry().Get<DeviceFeel>() : nullptr;
}
} // namespace

void Device::Vibrate(int milliseconds) {
    // Zero and negative lengths never reach the hook.
    if (DeviceFeel* feel = Feel(); milliseconds > 0 && feel && feel->vibrate) feel->vibrate(milliseconds);
}

void Device::SetVibrateHook(VibrateHook hook) {
    if (DeviceFeel* feel = Feel()) feel->vibrate = std::move(hook);
}

bool Device::ReducedMotion() {
    const DeviceFeel* feel = Feel();
    return feel && feel->reducedMotion;
}

void Device::SetReducedMotion(bool reduced) {
    if (DeviceFeel* feel = Feel()) feel->reducedMotion = reduced;
}

void Device::CopyText(const std::string& text) {
    DeviceFeel* feel = Feel();
    if (!feel) return;
    // Stored before the hook is called, so the text can be read back even where no clipboard hook
    // is installed.
    feel->copied = text;
    if (feel->clipboard) feel->clipboard(text);
}

void Device::SetClipboardHook(ClipboardHook hook) {
    if (DeviceFeel* feel = Feel()) feel->clipboard = std::move(hook);
}

std::string Device::CopiedText() {
    const DeviceFeel* feel = Feel();
    return feel ? feel->copied : std::string();
}

std::string Device::TodayUtc() {
    if (const DeviceFeel* feel = Feel(); feel && feel->today) return feel->today();
    // The system clock counts UTC; the calendar of its day needs no time zone at all.
    const auto day = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    // Converts a count of whole days into year, month and day.
    const std::chrono::year_month_day date{day};
    char text[16];
    // Zero padding keeps the width fixed, so month 3 prints as 03; ten characters and the
    // terminator fit the buffer.
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

void Device::SetTodayClock(TodayClock clock) {
    if (DeviceFeel* feel = Feel()) feel->today = std::move(clock);
}

} // namespace zuno
