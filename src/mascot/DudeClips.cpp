#include "mascot/DudeClips.h"

#include <algorithm>

#include "mascot/Dude.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace zuno {

namespace {

// Eases out past the end and settles back, the pop of a head coming up.
float BackEaseOut(float p) {
    const float q = p - 1;
    return 1 + 2.70158f * q * q * q + 1.70158f * q * q;
}

float Advance(float pos, bool forward, float seconds, float dt) {
    return Mathf::MoveTowards(pos, forward ? 1.0f : 0.0f, seconds > 0 ? dt / seconds : 1.0f);
}

} // namespace

void DudeClips::Start() { RequireFields({{"anim", anim}, {"body", body}, {"thumbHand", thumbHand}}); }

void DudeClips::Update() {
    const float dt = Time::DeltaTime();
    showPos = Advance(showPos, anim->GetBool(Dude::ShowParameter), showSeconds, dt);
    thumbPos = Advance(thumbPos, anim->GetBool(Dude::ThumbParameter), thumbSeconds, dt);
    Vector3 p = body->LocalPosition();
    // Local y points away from the edge the mascot stands on, upright or upside down.
    const Camera* cam = keepToViewEdge ? Camera::Main() : nullptr;
    const float beyond = cam ? std::max(0.0f, cam->VisibleHalfHeight() - 5) : 0.0f;
    p.y = Mathf::LerpUnclamped(hiddenY, shownY, BackEaseOut(showPos)) - beyond;
    body->SetLocalPosition(p);
    thumbHand->SetLocalRotation(
        Quaternion::AngleZ(Mathf::LerpUnclamped(handRestAngle, handRaisedAngle, BackEaseOut(thumbPos))));
}

} // namespace zuno
