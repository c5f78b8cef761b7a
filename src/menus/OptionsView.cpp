#include "menus/OptionsView.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "audio/PlaySound.h"
#include "audio/SoundNames.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace zuno {

void OptionsView::Start() {
    if (!RequireFields({{"musicSlider", musicSlider}, {"soundSlider", soundSlider}, {"options", options}})) return;
    // Setting the sliders runs their handlers when the values change, as a drag would.
    if (AudioManager* audio = AudioManager::Instance.Get()) {
        soundSlider->SetValue(audio->volume);
        // The slider shows the level the music is set to, not the track's volume of the moment:
        // that is the level times the manager's music gain, and part of it while a track fades
        // in, so feeding it back through the handler would raise the music on every scene load.
        if (audio->curMusic) musicSlider->SetValue(audio->musVolume / AudioManager::MusicGain);
    }
    if (Canvas* canvas = GetComponentInParent<Canvas>()) {
        canvas->camera = Ref(Camera::Main());
        canvas->planeDistance = 1;
    }
    if (AudioManager* audio = AudioManager::Instance.Get()) prevSoundStep = audio->volume;
}

void OptionsView::Update() {
    KeyStep();
    SlideStep();
}

void OptionsView::KeyStep() {
    if (Input::GetKeyUp(Key::Escape)) {
        canQuit = true;
        return;
    }
    if (!canQuit) return;
    if (Input::GetKeyDown(Key::Escape)) {
        if (optionsOpen) ToggleOptions(false);
        return;
    }
    if (!Input::KeysUsed() && (Input::GetKeyDown(Key::O) || Input::GetKeyDown(Key::P))) ToggleOptions(!optionsOpen);
}

void OptionsView::SlideStep() {
    const Vector2 target = optionsOpen ? OpenPosition : ClosedPosition;
    const float t = std::clamp(Time::DeltaTime() * 10, 0.0f, 1.0f);
    RectTransform& panel = *options;
    panel.anchoredPosition = panel.anchoredPosition + (target - panel.anchoredPosition) * t;
}

void OptionsView::ToggleOptions() { ToggleOptions(!optionsOpen); }

void OptionsView::ToggleOptions(bool state) {
    PlaySound(Sound::OptionsPanel, Vector3::Zero(), 1.5f);
    optionsOpen = state;
}

void OptionsView::ChangeMusicVolume() {
    const float v = musicSlider->Value();
    if (AudioManager* audio = AudioManager::Instance.Get()) {
        if (AudioSource* music = audio->curMusic.Get()) music->volume = v;
        audio->ChangeMusicVolume(v);
    }
}

void OptionsView::ChangeSoundVolume() {
    const float v = soundSlider->Value();
    if (std::fabs(v - prevSoundStep) > SoundStep) {
        const Camera* cam = Camera::Main();
        PlaySound(Sound::SliderTick, cam ? cam->transform().Position() : Vector3::Zero(), 1.5f);
        prevSoundStep = v;
    }
    if (AudioManager* audio = AudioManager::Instance.Get()) audio->volume = v;
}

void OptionsView::EnableQuit() { canQuit = true; }

} // namespace zuno
