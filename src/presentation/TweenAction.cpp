#include "presentation/TweenAction.h"

#include "platform/core/Time.h"

namespace zuno {

bool TweenAction::UsesCurve() const {
    return customEasing >= 0 && customEasings && customEasing < static_cast<int>(customEasings->size());
}

bool TweenAction::Process() {
    Transform* object = theObject.Get();
    if (!object) return true;
    // A colour tween whose sprite alone was removed would otherwise wait in the list for good.
    if (type == Type::Color && !sprite) return true;
    if (!hasBeenInit) return false;
    // Scaled time: a paused game holds every tween where it is.
    if (tweenDuration > 0)
        tweenPos += Time::DeltaTime() / tweenDuration;
    else
        tweenPos = 1;
    const float e = DoEase();
    switch (type) {
    case Type::Position: object->SetPosition(Lerp(startPos, targetPos, e)); break;
    case Type::LocalPosition: object->SetLocalPosition(Lerp(startPos, targetPos, e)); break;
    case Type::Rotation: object->SetRotation(Lerp(startRot, targetRot, e)); break;
    case Type::Scale: object->SetLocalScale(Lerp(startPos, targetPos, e)); break;
    case Type::Color:
        if (SpriteRenderer* s = sprite.Get()) s->color = Lerp(startColor, targetColor, e);
        break;
    }
    return tweenPos >= 1;
}

float TweenAction::DoEase() const {
    if (UsesCurve()) return (*customEasings)[static_cast<std::size_t>(customEasing)].Evaluate(tweenPos);
    return easeFunction(tweenPos);
}

// Function easings are clamped so that overshooting formulas still end on the target; a scene
// curve is taken as drawn, overshoot included.
Vector3 TweenAction::Lerp(Vector3 start, Vector3 end, float time) const {
    const float t = UsesCurve() ? time : Mathf::Clamp01(time);
    return start + (end - start) * t;
}

Quaternion TweenAction::Lerp(Quaternion start, Quaternion end, float time) const {
    return UsesCurve() ? Quaternion::NlerpUnclamped(start, end, time) : Quaternion::Nlerp(start, end, time);
}

zuno::Color TweenAction::Lerp(zuno::Color start, zuno::Color end, float time) const {
    const float t = UsesCurve() ? time : Mathf::Clamp01(time);
    return start + (end - start) * t;
}

Routine TweenAction::SetStart() {
    co_await WaitSeconds(tweenDelay);
    hasBeenInit = CaptureStart();
}

bool TweenAction::CaptureStart() {
    // A colour tween reads its sprite; every other type reads the object's transform.
    if (type == Type::Color) {
        SpriteRenderer* s = sprite.Get();
        if (!s) return false;
        startColor = s->color;
        return true;
    }
    Transform* object = theObject.Get();
    if (!object) return false;
    switch (type) {
    case Type::Position: startPos = object->Position(); break;
    case Type::LocalPosition: startPos = object->LocalPosition(); break;
    case Type::Rotation: startRot = object->Rotation(); break;
    case Type::Scale: startPos = object->LocalScale(); break;
    case Type::Color: break;
    }
    return true;
}

} // namespace zuno
