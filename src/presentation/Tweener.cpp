/*
 * Holds the list of running tweens and advances them once per update. Each request builds an
 * action through AddTween, fills in what its type still needs and only then starts the routine
 * that waits out the delay and captures the start value. A finished or replaced action leaves
 * through RemoveAt, which also stops that routine.
 */
#include "presentation/Tweener.h"

#include "platform/core/Engine.h"

namespace zuno {

void Tweener::Awake() {
    if (!ClaimInstance(this)) return;
    actions.clear();
}

void Tweener::Update() {
    // Newest first, so that of two tweens on one property the older one's value stands.
    for (std::size_t i = actions.size(); i-- > 0;)
        if (actions[i]->Process()) RemoveAt(i);
}

// Returns null for a missing or dead object, and the callers then start nothing.
TweenAction* Tweener::AddTween(Transform* obj, Vector3 target, TweenAction::Type type, float duration, float delay,
                               EaseFunction ease, int easeIndex, bool removeOld) {
    if (!obj || !obj->IsAlive()) return nullptr;
    if (removeOld) {
        // Backwards, because a removal shifts only the entries after it, which have been checked
        // already.
        for (std::size_t i = actions.size(); i-- > 0;) {
            const TweenAction& old = *actions[i];
            // Only the same type on the same object is replaced, so a Position tween leaves a
            // LocalPosition tween running.
            if (old.type == type && old.theObject == obj) RemoveAt(i);
        }
    }
    auto action = std::make_unique<TweenAction>();
    action->theObject = Ref(obj);
    action->type = type;
    action->targetPos = target;
    action->tweenPos = 0;
    action->tweenDuration = duration;
    action->tweenDelay = delay;
    action->customEasing = easeIndex;
    action->easeFunction = ease ? ease : TweenEasings::LinearInterpolation;
    action->hasBeenInit = false;
    action->customEasings = &customEasings;
    actions.push_back(std::move(action));
    // The list owns each action through a pointer, so this address stays valid when the list
    // grows.
    return actions.back().get();
}

void Tweener::StartRoutineFor(TweenAction& action) { action.startRoutine = StartRoutine(action.SetStart()); }

void Tweener::RemoveAt(std::size_t index) {
    // The start routine refers to the action it fills in, so it goes with it.
    StopRoutine(actions[index]->startRoutine);
    actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(index));
}

void Tweener::MoveTo(Transform* obj, Vector3 target, float duration, float delay, EaseFunction ease, int easeIndex,
                     bool removeOld) {
    if (TweenAction* a =
            AddTween(obj, target, TweenAction::Type::Position, duration, delay, ease, easeIndex, removeOld))
        StartRoutineFor(*a);
}

void Tweener::MoveLocalTo(Transform* obj, Vector3 target, float duration, float delay, EaseFunction ease, int easeIndex,
                          bool removeOld) {
    if (TweenAction* a =
            AddTween(obj, target, TweenAction::Type::LocalPosition, duration, delay, ease, easeIndex, removeOld))
        StartRoutineFor(*a);
}

void Tweener::MoveFor(Transform* obj, Vector3 target, float duration, float delay, EaseFunction ease, int easeIndex,
                      bool removeOld) {
    if (!obj || !obj->IsAlive()) return;
    // The destination is fixed now, but the start is read after the delay: from x = 2 a move by 3
    // ends at 5 even if the object has shifted meanwhile.
    MoveTo(obj, obj->Position() + target, duration, delay, ease, easeIndex, removeOld);
}

void Tweener::MoveLocalFor(Transform* obj, Vector3 target, float duration, float delay, EaseFunction ease,
                           int easeIndex, bool removeOld) {
    if (!obj || !obj->IsAlive()) return;
    MoveLocalTo(obj, obj->LocalPosition() + target, duration, delay, ease, easeIndex, removeOld);
}

void Tweener::RotateTo(Transform* obj, Quaternion rotation, float duration, float delay, EaseFunction ease,
                       int easeIndex, bool removeOld) {
    TweenAction* a =
        AddTween(obj, Vector3::Zero(), TweenAction::Type::Rotation, duration, delay, ease, easeIndex, removeOld);
    if (!a) return;
    // Rotations ignore the vector target passed above; this field must be set before the routine
    // starts.
    a->targetRot = rotation;
    StartRoutineFor(*a);
}

void Tweener::RotateFor(Transform* obj, Quaternion rotation, float duration, float delay, EaseFunction ease,
                        int easeIndex, bool removeOld) {
    if (!obj || !obj->IsAlive()) return;
    RotateTo(obj, obj->Rotation() * rotation, duration, delay, ease, easeIndex, removeOld);
}

void Tweener::ScaleTo(Transform* obj, Vector3 target, float duration, float delay, EaseFunction ease, int easeIndex,
                      bool removeOld) {
    if (TweenAction* a = AddTween(obj, target, TweenAction::Type::Scale, duration, delay, ease, easeIndex, removeOld))
        StartRoutineFor(*a);
}

void Tweener::ColorTo(SpriteRenderer* sprite, zuno::Color color, float duration, float delay, EaseFunction ease,
                      int easeIndex, bool removeOld) {
    // Checked before the sprite's transform is used below, which comes ahead of AddTween's own
    // check.
    if (!sprite || !sprite->IsAlive()) return;
    TweenAction* a = AddTween(&sprite->transform(), Vector3::Zero(), TweenAction::Type::Color, duration, delay, ease,
                              easeIndex, removeOld);
    if (!a) return;
    // CaptureStart reads the colour from this handle, and Process drops a colour tween whose
    // handle is empty.
    a->sprite = Ref(sprite);
    a->targetColor = color;
    StartRoutineFor(*a);
}

} // namespace zuno
