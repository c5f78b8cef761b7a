#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Animator.h"
#include "platform/render/Renderers.h"

namespace zuno {

// Pops its object in (bounce to the laid-out scale) and out (shrink to nothing) with scale tweens.
// The object starts hidden on its first frame.
class Appearer : public Component {
public:
    float appearAfter = -1;  // >= 0: show this long after the first frame
    float hideDelay = 0;     // wait used by HideWithDelay
    Ref<GameObject> visuals; // switched off while hidden
    Ref<TextRenderer> text;  // filled by ShowWithText
    Ref<Animator> anim;      // told "playing" = true when shown
    Vector3 size;            // the shown scale, taken on the first frame

    void Start() override;

    void Show();
    void Hide();
    void HideWithDelay();
    void ShowWithText(const std::string& t, float delay);
};

} // namespace zuno
