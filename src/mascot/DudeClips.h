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
    // The mascot pops up at y = -5 or 5; on a screen that shows more height than that, the body
    // moves on to the view's real edge, so it never floats above the bottom.
    bool keepToViewEdge = true;

    void Start() override;
    void Update() override;

    // Progress of the two clips, 0 (rest) to 1 (played through).
    float ShowProgress() const { return showPos; }
    float ThumbProgress() const { return thumbPos; }

private:
    float showPos = 0;
    float thumbPos = 0;
};

} // namespace zuno
