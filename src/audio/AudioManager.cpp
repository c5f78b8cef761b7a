/*
 * Music changes are split in two: a request records the outgoing and incoming tracks and resets
 * their fade positions, and the per-frame update turns those positions into volumes. Pitch and
 * filter cutoffs work alike, as targets approached one step per frame. Effects take a separate
 * path through pooled emitters.
 */
#include "audio/AudioManager.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/store/Preferences.h"
#include "presentation/PreferenceKeys.h"

namespace zuno {

namespace {

// Steps are per update, not per second: the low-pass sweep from 22000 to 5000 takes 303 updates,
// about 5 seconds at 60 frames per second.
constexpr float PitchStep = 0.0015f;
constexpr float LowpassStep = 56.250004f;
constexpr float HighpassStep = 3.7500002f;

// The stored number is an off switch: 0 plays, anything else silences.
bool MusicOff() { return Preferences::GetInt(PreferenceKeys::Music) != 0; }

} // namespace

void AudioManager::Awake() {
    if (!ClaimInstance(this)) return;
    DontDestroyOnLoad(&gameObject());
}

void AudioManager::Start() {
    AudioSource* track = curMusic.Get();
    if (!track) return;
    if (MusicOff())
        track->Stop();
    else
        track->Play();
}

void AudioManager::Update() {
    const bool wantLowpass = doingLowpass;
    const bool wantHighpass = doingHighpass;

    AudioSource* current = curMusic.Get();
    if (current) current->pitch = Mathf::MoveTowards(current->pitch, targetPitch, PitchStep);

    if (AudioLowPassFilter* filter = lowpass.Get())
        filter->cutoffFrequency =
            Mathf::MoveTowards(filter->cutoffFrequency, wantLowpass ? 5000.0f : 22000.0f, LowpassStep);
    if (AudioHighPassFilter* filter = highpass.Get())
        filter->cutoffFrequency =
            Mathf::MoveTowards(filter->cutoffFrequency, wantHighpass ? 400.0f : 10.0f, HighpassStep);

    // Fades run on real time, so a paused or slowed game still finishes its music change.
    const float delta = Time::UnscaledDeltaTime();
    if (fadeInPos < 1) fadeInPos += delta / fadeInDuration;
    if (fadeOutPos < 1) fadeOutPos += delta / fadeOutDuration;

    // A negative position means the incoming track is still waiting, so its volume is left alone.
    if (current && fadeInPos >= 0) current->volume = Mathf::Clamp01(fadeInPos) * musVolume * 1.5f;
    if (AudioSource* outgoing = prevMusic.Get()) {
        outgoing->volume = musVolume * (1 - Mathf::Clamp01(fadeOutPos));
        if (outgoing->volume <= 0) outgoing->Stop();
    }
}

void AudioManager::PlayEffectAt(const ClipPtr& clip, Vector3 pos, float volume, bool pitchShift) {
    if (Preferences::GetInt(PreferenceKeys::SoundFX) != 0) return;
    // Empty when the pool has no template to clone; the effect is then skipped.
    SoundEffect* emitter = Get(true);
    if (!emitter) return;
    emitter->transform().SetPosition(pos);
    emitter->Play(clip, volume, pitchShift);
    emitter->transform().SetParent(&transform());
}

void AudioManager::PlayEffectAt(int effect, Vector3 pos, float volume, bool pitchShift) {
    // An index outside the list is a content mistake; it stays silent rather than crash.
    if (effect < 0 || effect >= static_cast<int>(effects.size())) return;
    PlayEffectAt(effects[static_cast<std::size_t>(effect)], pos, volume, pitchShift);
}

void AudioManager::ChangeMusicVolume(float vol) {
    musVolume = vol * MusicGain;
    if (AudioSource* current = curMusic.Get()) current->volume = musVolume;
}

void AudioManager::ToMenu() { ChangeMusic(1, 0.2f, 0.2f, 0); }

void AudioManager::ToMain() { ChangeMusic(0, 0.2f, 0.2f, 0); }

void AudioManager::BackToDefaultMusic() {
    if (curMusic.Get() != Track(0)) ChangeMusic(0, 0.5f, 2, 1);
}

void AudioManager::Lowpass(bool state) {
    // The filter is looked up again whenever the reference is empty, so a new main camera can
    // supply its own.
    if (!lowpass)
        if (Camera* camera = Camera::Main()) lowpass = Ref(camera->GetComponent<AudioLowPassFilter>());
    doingLowpass = state;
    // The two sweeps exclude each other, and even a call with false releases the other one.
    doingHighpass = false;
}

void AudioManager::Highpass(bool state) {
    if (!highpass)
        if (Camera* camera = Camera::Main()) highpass = Ref(camera->GetComponent<AudioHighPassFilter>());
    doingHighpass = state;
    doingLowpass = false;
}

AudioSource* AudioManager::Track(int index) const {
    if (index < 0 || index >= static_cast<int>(musics.size())) return nullptr;
    return musics[static_cast<std::size_t>(index)].Get();
}

void AudioManager::ChangeMusic(int next, float fadeOutDur, float fadeInDur, float startDelay) {
    AudioSource* incoming = Track(next);
    // Asking for the track already chosen must not restart it or its fades.
    if (incoming == curMusic.Get()) return;
    prevMusic = curMusic;
    fadeOutPos = 0;
    // The update advances this during the delay too, so the delay must stay shorter than the
    // fade-in: 1 second of a 2 second fade reaches only -0.5 before StartNext sets 0.
    fadeInPos = -1;
    fadeOutDuration = fadeOutDur;
    fadeInDuration = fadeInDur;
    curMusic = Ref(incoming);
    // The outgoing track restarts from its beginning while it fades out.
    if (AudioSource* outgoing = prevMusic.Get()) outgoing->SetTime(0);
    Invoke("StartNext", startDelay, [this] { StartNext(); });
}

// The preference is read after the delay, so switching music off meanwhile keeps the new track
// from starting. Volume drops to 0 before playing, so the fade begins from silence.
void AudioManager::StartNext() {
    if (MusicOff()) return;
    fadeInPos = 0;
    AudioSource* current = curMusic.Get();
    if (!current) return;
    current->SetTime(0);
    current->volume = 0;
    current->Play();
}

} // namespace zuno
