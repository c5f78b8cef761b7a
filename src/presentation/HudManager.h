#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderers.h"
#include "presentation/FlyingText.h"

namespace zuno {

// The scene's heads-up display: one message line that holds and then fades in real time, and
// floating status texts on a world-space canvas.
class HudManager : public Component, public SingleInstance<HudManager> {
public:
    Ref<TextRenderer> infoDisplay;
    float messageAlpha = 0; // above 1: hold time left; 1 down to 0: the fade
    Ref<Transform> worldCanvas;
    Prefab<FlyingText> flyingText;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Shows `msg` fully for `delay` seconds, then fades it out over one second.
    void DisplayMessage(const std::string& msg, float delay = 1);
    // Pops up `str` in colour `c` at (x, y + 1) on the world canvas.
    void ShowStatus(float x, float y, const std::string& str, Color c);
};

} // namespace zuno
