#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"

namespace zuno {

class Engine;

// The sound output the engine talks to. Sources are integer handles (0 is never a source).
// Positions are world units; the game plays in the x-y plane with the listener at the camera.
// Volumes are clamped to 0..1: a volume above 1 plays at full volume.
// Calls with an unknown source do nothing.
class AudioDevice {
public:
    using SourceId = int;

    virtual ~AudioDevice() = default;

    virtual SourceId CreateSource() = 0;
    virtual void DestroySource(SourceId source) = 0;

    // The clip that Play starts (a one-shot brings its own).
    virtual void SetClip(SourceId source, ClipPtr clip) = 0;
    // Starts the source's clip from its current playback time.
    virtual void Play(SourceId source) = 0;
    // Stops the clip and every one-shot of the source and rewinds to 0.
    virtual void Stop(SourceId source) = 0;
    // Plays `clip` once over whatever the source plays, at the source's volume × `volume`,
    // with the source's pitch and position at the moment of the call.
    virtual void PlayOneShot(SourceId source, ClipPtr clip, float volume) = 0;

    virtual void SetVolume(SourceId source, float volume) = 0;
    virtual void SetPitch(SourceId source, float pitch) = 0;
    virtual void SetLooping(SourceId source, bool loop) = 0;
    virtual void SetPosition(SourceId source, Vector3 position) = 0;
    // Playback time of the source's clip in seconds.
    virtual float GetTime(SourceId source) const = 0;
    virtual void SetTime(SourceId source, float seconds) = 0;
    // True while the clip or any one-shot of the source sounds.
    virtual bool IsPlaying(SourceId source) const = 0;

    virtual void SetListenerPosition(Vector3 position) = 0;

    // Filters on the main output. A disabled filter lets everything through.
    virtual void SetLowpassEnabled(bool enabled) = 0;
    virtual void SetLowpassCutoff(float hz) = 0;
    virtual void SetHighpassEnabled(bool enabled) = 0;
    virtual void SetHighpassCutoff(float hz) = 0;

    // Once per frame, with the frame's unscaled length.
    virtual void Update(float deltaSeconds) = 0;

    // The device the current engine's audio components play through; none means the game runs
    // silently. Set it after making the engine; without an engine there is none.
    static AudioDevice* Current();
    static void SetCurrent(AudioDevice* device);
    // At the end of every frame of `engine`, brings the audio components to the current device
    // and updates it (AudioSystem::Sync).
    static void UpdateEachFrame(Engine& engine);

    static float ClampVolume(float volume) { return Mathf::Clamp01(volume); }
};

} // namespace zuno
