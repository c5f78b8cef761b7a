#pragma once
#include <vector>

#include "audio/ObjectPool.h"
#include "audio/SoundEffect.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioHighPassFilter.h"
#include "platform/audio/AudioLowPassFilter.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"

namespace zuno {

// The game's one audio service: background music with cross-fades, an eased pitch and filter
// sweeps on the main camera, and positioned one-shot effects through a pool of emitters.
// It lives in the first scene that holds it and survives scene loads.
class AudioManager : public ObjectPool<SoundEffect>, public SingleInstance<AudioManager> {
public:
    Ref<AudioSource> curMusic;
    std::vector<Ref<AudioSource>> musics; // 0: play track, 1: menu track
    float volume = 0.5f;                  // master volume of sound effects
    float musVolume = 0.5f;
    std::vector<ClipPtr> effects; // sound index → clip
    Ref<AudioLowPassFilter> lowpass;
    Ref<AudioHighPassFilter> highpass;
    Ref<AudioSource> prevMusic;
    float fadeOutPos = 0;
    float fadeInPos = 0;
    float fadeOutDuration = 1;
    float fadeInDuration = 3;
    bool doingLowpass = false;
    bool doingHighpass = false;
    float targetPitch = 1;

    // The music plays at the volume set with ChangeMusicVolume times this.
    static constexpr float MusicGain = 1.5f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void PlayEffectAt(const ClipPtr& clip, Vector3 pos, float volume, bool pitchShift);
    void PlayEffectAt(int effect, Vector3 pos, float volume, bool pitchShift);

    void ChangeMusicVolume(float vol);
    void ToMenu();
    void ToMain();
    void BackToDefaultMusic();
    void Lowpass(bool state);
    void Highpass(bool state);

private:
    void ChangeMusic(int next, float fadeOutDur, float fadeInDur, float startDelay);
    void StartNext();
    AudioSource* Track(int index) const;
};

} // namespace zuno
