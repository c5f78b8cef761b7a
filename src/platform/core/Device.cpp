#include "platform/core/Device.h"

#include <utility>

namespace zuno {

namespace {
Device::VibrateHook& Hook() {
    static Device::VibrateHook hook;
    return hook;
}
bool reducedMotion = false;
} // namespace

void Device::Vibrate(int milliseconds) {
    if (milliseconds > 0 && Hook()) Hook()(milliseconds);
}

void Device::SetVibrateHook(VibrateHook hook) { Hook() = std::move(hook); }

bool Device::ReducedMotion() { return reducedMotion; }

void Device::SetReducedMotion(bool reduced) { reducedMotion = reduced; }

} // namespace zuno
