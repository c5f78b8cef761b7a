#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zuno {

// A hint panel that pops up when Escape is pressed and quits the game when Escape is held
// for more than 1.5 s of game time; it shrinks away 2 s after Escape was last held.
class HoldEscToQuit : public Component {
public:
    Vector3 hiddenSize{0, 0, 0};
    float speed = 0.3f; // seconds of the show and hide tweens
    Vector3 targetSize; // the shown scale, taken from the layout on the first frame
    float escHeldFor = 0;

    void Start() override;
    void Update() override;
    void HideText();

private:
    void PlayFeedback();
};

} // namespace zuno
