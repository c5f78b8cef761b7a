#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/AudioDevice.h"

namespace zuno {

// The sound device on OpenAL Soft.
//
// Space: the game plays in the x-y plane and the listener sits at the camera looking along +z.
// OpenAL is right-handed, so z is negated on the way in (and the listener looks along AL's -z)
// to keep +x on the right speaker. The distance model is AL_NONE: an effect anywhere on the
// 20-unit-wide screen keeps its level and is only panned by its direction.
//
// One-shots: each logical source owns a small pool of extra AL sources that one-shots take in
// turn, so a one-shot never cuts the source's own clip; when all are busy the oldest is reused.
//
// Filters: one EFX band-pass filter is attached directly to every AL source; the low-pass sets
// its high-frequency gain and the high-pass its low-frequency gain:
//     GAINHF = clamp((cutoff / 22000)^1.5, 0.001, 1)   22000 Hz transparent, 5000 Hz ≈ 0.11 (muffled)
//     GAINLF = clamp((10 / cutoff)^0.5, 0.001, 1)      10 Hz transparent, 400 Hz ≈ 0.16 (thin)
// Without ALC_EXT_EFX the filters do nothing.
class OpenAlDevice : public AudioDevice {
public:
    // Opens the default output device, or returns nullptr with the reason in `why`.
    static std::unique_ptr<AudioDevice> Open(std::string* why = nullptr);
    // Opens a device that mixes into memory instead of a speaker (ALC_SOFT_loopback), so the
    // mix itself can be measured; nullptr with the reason in `why` where that is missing.
    static std::unique_ptr<OpenAlDevice> OpenLoopback(int sampleRate, std::string* why = nullptr);
    // Mixes the next `frames` stereo frames (interleaved floats); loopback devices only.
    std::vector<float> Render(int frames);
    ~OpenAlDevice() override;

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

    bool HasFilters() const { return filter != 0; }
    // The EFX filter object every source plays through (0 without EFX), for reading its settings back.
    ALuint FilterName() const { return filter; }
    static float LowpassGainHf(float cutoffHz);
    static float HighpassGainLf(float cutoffHz);

private:
    struct OneShot {
        ALuint al = 0;
        float volume = 1; // the one-shot's own scale, kept so a source volume change can follow
    };
    struct Source {
        ALuint al = 0;
        float volume = 1;
        float pitch = 1;
        Vector3 position;
        std::vector<OneShot> oneShots;
        std::size_t nextOneShot = 0;
    };

    OpenAlDevice(ALCdevice* device, ALCcontext* context, bool loopback = false);
    void LoadEfx();
    ALuint BufferFor(const ClipPtr& clip);
    ALuint NewAlSource(const Source& owner);
    void ApplyFilter(ALuint al) const;
    void RefreshFilter();
    Source* Find(SourceId source);
    const Source* Find(SourceId source) const;

    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    std::map<SourceId, Source> sources;
    // Buffers live as long as the device: the game has a few dozen clips, all made at start.
    std::map<const AudioClip*, std::pair<ClipPtr, ALuint>> buffers;
    SourceId nextId = 1;

    ALuint filter = 0;
    bool filterDirty = false;
    bool lowpassEnabled = false;
    float lowpassCutoff = 22000;
    bool highpassEnabled = false;
    float highpassCutoff = 10;
};

} // namespace zuno
