#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace zuno {

// Smoothly moves its object (usually the main camera) so that `target` sits in the middle of
// the main camera's view, shifted by `offset`.
class FollowCamera : public Component {
public:
    Ref<Transform> target;
    float dampTime = 0.15f;
    Vector3 offset;
    Vector3 velocity; // smoothing state carried from frame to frame

    void Update() override;
};

} // namespace zuno
