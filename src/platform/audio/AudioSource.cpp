/*
 * Mirrors the component's fields to a source on the current audio device, sending only what
 * changed since the last send. Playback calls that act on the device run Sync first, which gets
 * the source from Ensure and compares each field with its sent copy; the id stays 0 without a
 * device.
 */
#include "platform/audio/AudioSource.h"

namespace zuno {

AudioSource::~AudioSource() {
    // A source made on a device that is no longer current belongs to a closed device.
    if (id && device == AudioDevice::Current()) device->DestroySource(id);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

AudioDevice::SourceId AudioSource::Ensure() {
    AudioDevice* now = AudioDevice::Current();
    // Handles mean nothing on another device, so the old id is dropped and the sent copies reset,
    // which makes Sync send the settings afresh.
    if (now != device) {
        device = now;
        id = 0;
        sentClip = nullptr;
        sentVolume = sentPitch = -1;
        sentLoop = -1;
        positionSent = false;
    }
    if (device && !id) id = device->CreateSource();
    return id;
}

void AudioSource::Sync() {
    if (!Ensure()) return;
    if (sentClip != clip) device->SetClip(id, sentClip = clip);
    if (sentVolume != volume) device->SetVolume(id, sentVolume = volume);
    if (sentPitch != pitch) device->SetPitch(id, sentPitch = pitch);
    // sentLoop is an int so that -1, nothing sent yet, differs from both false and true.
    if (sentLoop != static_cast<int>(loop)) device->SetLooping(id, loop), sentLoop = loop;
    const Vector3 position = transform().Position();
    if (!positionSent || sentPosition != position) {
        device->SetPosition(id, position);
        sentPosition = position;
        positionSent = true;
    }
}

void AudioSource::SyncAll() {
    const auto* sources = ComponentList<AudioSource>::OfCurrent();
    if (!sources) return;
    for (AudioSource* source : sources->All())
        if (source->IsAlive()) source->Sync();
}

void AudioSource::Play() {
    Sync();
    if (id) device->Play(id);
}

void AudioSource::Stop() {
    Sync();
    if (id) device->Stop(id);
}

void AudioSource::PlayOneShot(const ClipPtr& shot, float volumeScale) {
    Sync();
    if (id && shot) device->PlayOneShot(id, shot, volumeScale);
}

// Queries never create a source: before the first Sync, or after a device change, this is false.
bool AudioSource::IsPlaying() const { return id && device == AudioDevice::Current() && device->IsPlaying(id); }

float AudioSource::GetTime() const { return id && device == AudioDevice::Current() ? device->GetTime(id) : 0.0f; }

void AudioSource::SetTime(float seconds) {
    Sync();
    if (id) device->SetTime(id, seconds);
}

} // namespace zuno
