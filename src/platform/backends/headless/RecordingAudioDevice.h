#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace zuno {

// A sound device without sound: it keeps a log of what was asked of it, so tests can read which
// clip played where, at what volume and pitch, and it simulates playing.
//
// Simulated play: a clip started with Play advances by deltaSeconds × pitch on every Update and
// ends at its length (a looping clip wraps instead); a one-shot ends the same way after its
// clip's length. Time only moves in Update, so a test steps frames to let sounds end.
//
// Setters that leave a value as it was record nothing, so a per-frame volume hold does not
// flood the log; the state of every source is readable at any time through Source().
class RecordingAudioDevice : public AudioDevice {
public:
    enum class CallKind {
        CreateSource,
        DestroySource,
        SetClip,
        Play,
        Stop,
        PlayOneShot,
        SetVolume,
        SetPitch,
        SetLooping,
        SetPosition,
        SetTime,
        SetListenerPosition,
        SetLowpass,
        SetHighpass
    };

    // One recorded call with the source's state right after it.
    struct Call {
        CallKind kind = CallKind::CreateSource;
        SourceId source = 0;
        std::string clipName; // the clip played (one-shot) or attached
        float volume = 0;     // volume actually applied, clamped to 0..1 (one-shots: source × scale)
        float pitch = 1;
        Vector3 position;
        float time = 0;    // SetTime: the playback time; filters: the cutoff in Hz
        bool flag = false; // SetLooping: the loop flag; filters: enabled
        double at = 0;     // simulated seconds since the device was made
    };

    struct SourceState {
        ClipPtr clip;
        float volume = 1; // clamped
        float pitch = 1;
        bool loop = false;
        Vector3 position;
        float time = 0;
        bool playing = false;            // the clip (not one-shots)
        std::vector<float> oneShotsLeft; // clip-seconds left of each sounding one-shot
    };

    SourceId CreateSource() override;
    void DestroySource(SourceId source) override;
    void SetClip(SourceId source, ClipPtr clip) override;
    void Play(SourceId source) override;
    void Stop(SourceId source) override;
    void PlayOneShot(SourceId source, ClipPtr clip, float volume) override;
    void SetVolume(SourceId source, float volume) override;
    void SetPitch(SourceId source, float pitch) override;
    void SetLooping(SourceId source, bool loop) override;
    void SetPosition(SourceId source, Vector3 position) override;
    float GetTime(SourceId source) const override;
    void SetTime(SourceId source, float seconds) override;
    bool IsPlaying(SourceId source) const override;
    void SetListenerPosition(Vector3 position) override;
    void SetLowpassEnabled(bool enabled) override;
    void SetLowpassCutoff(float hz) override;
    void SetHighpassEnabled(bool enabled) override;
    void SetHighpassCutoff(float hz) override;
    void Update(float deltaSeconds) override;

    // The recorded calls of one kind, in order.
    std::vector<Call> CallsOf(CallKind kind) const;
    void ClearCalls() { calls.clear(); }

    // The state of a live source, or nullptr.
    const SourceState* Source(SourceId source) const;

    Vector3 listenerPosition;
    bool lowpassEnabled = false;
    float lowpassCutoff = 22000;
    bool highpassEnabled = false;
    float highpassCutoff = 10;
    double now = 0;

private:
    SourceState* Find(SourceId source);
    void Record(CallKind kind, SourceId source, const SourceState* state, const std::string& clipName = {});
    Call& RecordFilter(CallKind kind, bool enabled, float hz);

    std::map<SourceId, SourceState> sources;
    std::vector<Call> calls;
    SourceId nextId = 1;
};

} // namespace zuno
