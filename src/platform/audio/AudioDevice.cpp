#include "platform/audio/AudioDevice.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

namespace zuno {

namespace {
AudioDevice* current = nullptr;
} // namespace

AudioDevice* AudioDevice::Current() { return current; }

void AudioDevice::SetCurrent(AudioDevice* device) { current = device; }

void AudioDevice::UpdateEachFrame(Engine& engine) {
    // The hook asks for the current device each frame, so swapping or clearing it is safe.
    engine.AddFrameHook([&engine] { AudioSystem::Sync(engine.clock().unscaledDeltaTime); });
}

} // namespace zuno
