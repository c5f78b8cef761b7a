#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Animator.h"

namespace zuno {

// The mascot's body animation, driven by the animator's "show" and "thumb" parameters: the
// pop-up slides the body in from beyond the edge with a little overshoot, and the thumbs-up pose
// raises a hand. Each clip runs forward while its parameter is true and backward otherwise, so
// a change half-way turns the motion round without a jump.
class DudeClips : public Component {
public:
    Ref<Animator> anim;
    // Slides along its parent's y axis: hidden beyond the edge, shown peeking in.
    Ref<Transform> body;
    float hiddenY = -2.8f;
    float shownY = 0;
    float showSeconds = 0.35f;
    // Turns about the view axis from its rest angle to the raised angle.
    Ref<Transform> thumbHand;
    float handRestAngle = 0;
    float handRaisedAngle = 120;
    float thumbSeconds = 0.25f;
    // The mascot pops up at y = -5 or 5; on a screen that shows more height than that, or whose
    // view is centred off the origin, the body moves on to the view's real edge, so it never
    // floats above the bottom or peeks out while hidden.
    bool keepToViewEdge = true;
    // How far above the view's bottom edge the upright mascot stands: the strip of the menu
    // buttons on a phone held upright, so they do not cover it.
    float bottomInset = 0;
    // The highest world y the body's top may reach when it stands on the bottom edge, so that it
    // stays under its balloon; none by default.
    float topLimit = 1e9f;
    // The lowest world y the body's bottom may sink to when it stands on the bottom edge, so
    // that it stands on a control beneath it instead of behind it; none by default.
    float standOn = -1e9f;
    // Half the body's drawn height.
    float bodyHalfHeight = 1.3f;

    void Start() override;
    void Update() override;

private:
    float BeyondEdge(float inset) const;
    float showPos = 0;
    float thumbPos = 0;
};

} // namespace zuno
