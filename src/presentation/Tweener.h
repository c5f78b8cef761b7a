#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderers.h"
#include "presentation/EasingCurve.h"
#include "presentation/TweenAction.h"
#include "presentation/TweenEasings.h"

namespace zuno {

// The game's one tween engine. Requests append a tween whose start value is taken when its delay
// (in game time) ends; every frame the tweens are advanced newest first and dropped when done.
// Callers reach it through `Instance` and skip the request when it is empty:
//     if (Tweener* t = Tweener::Instance.Get()) t->ScaleTo(&transform(), {1, 1, 1}, 0.3f, 0,
//     TweenEasings::BounceEaseOut);
class Tweener : public Component, public SingleInstance<Tweener> {
public:
    std::vector<EasingCurve> customEasings;
    std::vector<std::unique_ptr<TweenAction>> actions;

    void Awake() override;
    void Update() override;

    // `ease` none stands for linear; `easeIndex` >= 0 picks a curve of customEasings instead;
    // `removeOld` replaces earlier tweens of the same object and property.
    void MoveTo(Transform* obj, Vector3 target, float duration, float delay, EaseFunction ease = nullptr,
                int easeIndex = -1, bool removeOld = true);
    void MoveLocalTo(Transform* obj, Vector3 target, float duration, float delay, EaseFunction ease = nullptr,
                     int easeIndex = -1, bool removeOld = true);
    // `target` is an offset from the position at the time of the call.
    void MoveFor(Transform* obj, Vector3 target, float duration, float delay, EaseFunction ease = nullptr,
                 int easeIndex = -1, bool removeOld = true);
    void MoveLocalFor(Transform* obj, Vector3 target, float duration, float delay, EaseFunction ease = nullptr,
                      int easeIndex = -1, bool removeOld = true);
    void RotateTo(Transform* obj, Quaternion rotation, float duration, float delay, EaseFunction ease = nullptr,
                  int easeIndex = -1, bool removeOld = true);
    // `rotation` is applied in the object's own frame, after its rotation at the time of the call.
    void RotateFor(Transform* obj, Quaternion rotation, float duration, float delay, EaseFunction ease = nullptr,
                   int easeIndex = -1, bool removeOld = true);
    void ScaleTo(Transform* obj, Vector3 target, float duration, float delay, EaseFunction ease = nullptr,
                 int easeIndex = -1, bool removeOld = true);
    void ColorTo(SpriteRenderer* sprite, zuno::Color color, float duration, float delay, EaseFunction ease = nullptr,
                 int easeIndex = -1, bool removeOld = true);

    // The step shared by every request; returns the new action (null when `obj` is gone).
    TweenAction* AddTween(Transform* obj, Vector3 target, TweenAction::Type type, float duration, float delay,
                          EaseFunction ease, int easeIndex, bool removeOld);

private:
    void StartRoutineFor(TweenAction& action);
    void RemoveAt(std::size_t index);
};

} // namespace zuno
