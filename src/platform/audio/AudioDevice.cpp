#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace zuno {

namespace {
// The engine's sound output; the device itself belongs to whoever opened it.
struct AudioOutput {
    AudioDevice* device = nullptr;
};
} // namespace

AudioDevice* AudioDevice::Current() {
    Engine* engine = Engine::Current();
    return engine ? engine->registry().Get<AudioOutput>().device : nullptr;
}

void AudioDevice::SetCurrent(AudioDevice* device) {
    if (Engine* engine = Engine::Current()) engine->registry().Get<AudioOutput>().device = device;
}

void AudioDevice::UpdateEachFrame(Engine& engine) {
    // The hook asks for the current device each frame, so swapping or clearing it is safe.
    engine.AddFrameHook([&engine] { AudioSystem::Sync(engine.clock().unscaledDeltaTime); });
}

} // namespace zuno
