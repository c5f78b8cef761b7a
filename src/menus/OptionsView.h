#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace zuno {

class RectTransform;
class Slider;

// The sliding options panel with the music and sound-effect volume sliders. It opens and
// closes on its button and on the O and P keys; Escape only closes it. The keys are armed
// once Escape has been released in the scene, so the press that may have brought the player
// here never acts on the panel.
class OptionsView : public Component {
public:
    Ref<Slider> musicSlider;
    Ref<Slider> soundSlider;
    Ref<RectTransform> options;
    bool optionsOpen = false;
    bool canQuit = false;
    float prevSoundStep = 0;

    // The panel's anchored position while open and while closed.
    static constexpr Vector2 OpenPosition{0, 0};
    static constexpr Vector2 ClosedPosition{90, 0};
    // How far the sound volume moves before the slider ticks again.
    static constexpr float SoundStep = 0.075f;

    void Start() override;
    void Update() override;

    void ToggleOptions();
    void ToggleOptions(bool state);
    void ChangeMusicVolume();
    void ChangeSoundVolume();
    void EnableQuit();

private:
    void KeyStep();
    void SlideStep();
};

} // namespace zuno
