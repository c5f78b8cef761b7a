#pragma once
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderers.h"
#include "presentation/EasingCurve.h"
#include "presentation/TweenEasings.h"

namespace zuno {

// One tween: carries one property of an object from the value it has when the delay ends to a
// target. The handles read empty once the object or sprite is destroyed, which ends the tween.
class TweenAction {
public:
    enum class Type {
        Position = 0,
        LocalPosition = 1,
        Rotation = 2,
        Scale = 3,
        Color = 4
    };

    Ref<Transform> theObject;
    Ref<SpriteRenderer> sprite;
    Vector3 startPos;
    Vector3 targetPos;
    Quaternion startRot;
    Quaternion targetRot;
    zuno::Color startColor;
    zuno::Color targetColor;
    float tweenPos = 0;
    float tweenDuration = 0;
    float tweenDelay = 0;
    int customEasing = -1;
    Type type = Type::Position;
    EaseFunction easeFunction = TweenEasings::LinearInterpolation;
    bool hasBeenInit = false;

    // The curves that a non-negative customEasing indexes (the engine's list).
    const std::vector<EasingCurve>* customEasings = nullptr;
    // The pending start routine, stopped when the action leaves the engine's list.
    RoutineHandle startRoutine;

    // Advances and writes the property; true once the tween is finished or its object is gone.
    bool Process();
    float DoEase() const;
    Vector3 Lerp(Vector3 start, Vector3 end, float time) const;
    Quaternion Lerp(Quaternion start, Quaternion end, float time) const;
    zuno::Color Lerp(zuno::Color start, zuno::Color end, float time) const;

    // The start routine: waits out the delay, then captures the start value of the property
    // that `type` names. A tween whose object (or sprite) is gone by then stays uninitialised.
    Routine SetStart();

private:
    bool UsesCurve() const;
    // Copies the property's current value into the start field; false when there is none.
    bool CaptureStart();
};

} // namespace zuno
