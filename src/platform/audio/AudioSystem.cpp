/*
 * Runs the once-per-frame audio step, pushing component state to the current device, or doing
 * nothing without one. The device's Update comes last so that it works with this frame's sources,
 * filters and listener.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioHighPassFilter.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/audio/AudioSource.h"

namespace zuno {

void AudioSystem::Sync(float deltaSeconds) {
    AudioDevice* device = AudioDevice::Current();
    if (!device) return;
    AudioSource::SyncAll();

    const AudioLowPassFilter* lowpass = AudioLowPassFilter::Active();
    // Sent every frame, so a filter that was disabled or destroyed also goes off on the device.
    device->SetLowpassEnabled(lowpass != nullptr);
    if (lowpass) device->SetLowpassCutoff(lowpass->cutoffFrequency);
    const AudioHighPassFilter* highpass = AudioHighPassFilter::Active();
    device->SetHighpassEnabled(highpass != nullptr);
    if (highpass) device->SetHighpassCutoff(highpass->cutoffFrequency);

    if (const AudioListener* listener = AudioListener::Active())
        device->SetListenerPosition(listener->transform().Position());
    device->Update(deltaSeconds);
}

} // namespace zuno
