/*
 * Keeps two pairs of icons and the current music track in step with two stored switches. A change
 * flips the stored value first, then the icons follow; only the music switch also acts on a track.
 * Start draws the icons without touching playback.
 */
#include "menus/UIManager.h"

#include "audio/AudioManager.h"
#include "platform/store/Preferences.h"
#include "presentation/PreferenceKeys.h"

namespace zuno {

void UIManager::Start() {
    if (!RequireFields({{"musicOn", musicOn}, {"musicOff", musicOff}, {"soundOn", soundOn}, {"soundOff", soundOff}}))
        return;
    ShowSwitches();
}

void UIManager::ShowSwitches() {
    ShowPair(musicOn, musicOff, Preferences::GetInt(PreferenceKeys::Music) == 0);
    ShowPair(soundOn, soundOff, Preferences::GetInt(PreferenceKeys::SoundFX) == 0);
}

void UIManager::MatchMusic() {
    AudioManager* audio = AudioManager::Instance.Get();
    AudioSource* track = audio ? audio->curMusic.Get() : nullptr;
    if (!track) return;
    const bool on = Preferences::GetInt(PreferenceKeys::Music) == 0;
    // Acts only on a mismatch, so a track already in the right state is left alone.
    if (on && !track->IsPlaying()) track->Play();
    if (!on && track->IsPlaying()) track->Stop();
}

void UIManager::ShowPair(const Ref<GameObject>& on, const Ref<GameObject>& off, bool isOn) {
    on->SetActive(isOn);
    off->SetActive(!isOn);
}

void UIManager::ChangeMusic() {
    // With no audio manager or track, the switch is still stored and the icons still change.
    AudioSource* track = nullptr;
    if (AudioManager* audio = AudioManager::Instance.Get()) track = audio->curMusic.Get();
    // A stored 1 makes turnOn true, so 0 is written and the track plays.
    const bool turnOn = Preferences::GetInt(PreferenceKeys::Music) != 0;
    Preferences::SetInt(PreferenceKeys::Music, turnOn ? 0 : 1);
    if (track) {
        if (turnOn)
            track->Play();
        else
            track->Stop();
    }
    ShowPair(musicOn, musicOff, turnOn);
}

void UIManager::ChangeSoundFX() {
    const bool turnOn = Preferences::GetInt(PreferenceKeys::SoundFX) != 0;
    Preferences::SetInt(PreferenceKeys::SoundFX, turnOn ? 0 : 1);
    ShowPair(soundOn, soundOff, turnOn);
}

} // namespace zuno
