#include "platform/core/Device.h"

#include <utility>

#include "platform/core/Engine.h"

namespace zuno {

namespace {
// What the current engine's backend installed.
struct DeviceFeel {
    Device::VibrateHook vibrate;
    bool reducedMotion = false;
};

DeviceFeel* Feel() {
    Engine* engine = Engine::Current();
    return engine ? &engine->registry().Get<DeviceFeel>() : nullptr;
}
} // namespace

void Device::Vibrate(int milliseconds) {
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

} // namespace zuno
