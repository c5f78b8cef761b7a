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

// How far the view's real edge lies beyond the one the mascot was placed on (y = -5 or 5), for a
// view that shows more height than that or is centred elsewhere (a phone held upright).
float DudeClips::BeyondEdge(float inset) const {
    const Camera* cam = keepToViewEdge ? Camera::Main() : nullptr;
    const Transform* root = body->Parent();
    if (!cam || !root) return 0;
    const bool upright = root->LocalScale().y >= 0;
    const float centre = cam->transform().Position().y;
    const float half = cam->VisibleHalfHeight();
    const float rootY = root->Position().y;
    return std::max(0.0f, upright ? rootY - (centre - half + inset) : (centre + half) - rootY);
}

void DudeClips::Start() { RequireFields({{"anim", anim}, {"body", body}, {"thumbHand", thumbHand}}); }

void DudeClips::Update() {
    const float dt = Time::DeltaTime();
    showPos = Advance(showPos, anim->GetBool(Dude::ShowParameter), showSeconds, dt);
    thumbPos = Advance(thumbPos, anim->GetBool(Dude::ThumbParameter), thumbSeconds, dt);
    Vector3 p = body->LocalPosition();
    // Local y points away from the edge the mascot stands on, upright or upside down.
    // Hidden beyond the real edge; shown above the inset, so nothing of it shows while hidden.
    float shown = shownY - BeyondEdge(bottomInset);
    if (const Transform* root = body->Parent(); root && root->LocalScale().y >= 0) {
        shown = std::max(shown, standOn + bodyHalfHeight - root->Position().y);
        shown = std::min(shown, topLimit - bodyHalfHeight - root->Position().y);
    }
    p.y = Mathf::LerpUnclamped(hiddenY - BeyondEdge(0), std::max(shown, hiddenY - BeyondEdge(0)), BackEaseOut(showPos));
    body->SetLocalPosition(p);
    thumbHand->SetLocalRotation(
        Quaternion::AngleZ(Mathf::LerpUnclamped(handRestAngle, handRaisedAngle, BackEaseOut(thumbPos))));
}

} // namespace zuno
