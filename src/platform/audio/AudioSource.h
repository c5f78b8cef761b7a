#pragma once
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"

namespace zuno {

// Plays clips through the current audio device at its object's world position.
// The fields may be written at any time; they reach the device when the source plays and at
// the end of every frame (AudioSystem). Without a device every call is a silent no-op.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    ClipPtr clip;
    float volume = 1; // the device plays volumes above 1 at full volume
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;

    void Awake() override;

    // Starts `clip` from the current playback time.
    void Play();
    // Stops the clip and every one-shot, and rewinds.
    void Stop();
    // Plays `shot` once over whatever plays, at volume × `volumeScale`, with the current pitch.
    void PlayOneShot(const ClipPtr& shot, float volumeScale = 1);
    bool IsPlaying() const;
    // Playback time of `clip` in seconds.
    float GetTime() const;
    void SetTime(float seconds);

    // Pushes changed settings and the position to the device.
    void Sync();
    // Syncs every live source of the current engine, in creation order.
    static void SyncAll();

private:
    // The source on the current device, made on first need; 0 without a device.
    AudioDevice::SourceId Ensure();

    AudioDevice* device = nullptr;
    AudioDevice::SourceId id = 0;
    ClipPtr sentClip;
    float sentVolume = -1;
    float sentPitch = -1;
    int sentLoop = -1;
    Vector3 sentPosition;
    bool positionSent = false;
    ComponentList<AudioSource>::Membership membership{this};
};

} // namespace zuno
