/*
 * Steers the object by the gap between the target and the centre of the main camera's view;
 * without a target or camera it stays put.
 */
#include "presentation/FollowCamera.h"

#include <limits>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace zuno {

void FollowCamera::Update() {
    Transform* followed = target.Get();
    Camera* camera = Camera::Main();
    if (!followed || !camera) return;
    const Vector3 targetPos = followed->Position();
    // The centre is taken at the target's own depth, so the gap adds no movement along the view
    // direction.
    const float depth = camera->WorldToViewportPoint(targetPos).z;
    const Vector3 centre = camera->ViewportToWorldPoint({0.5f, 0.5f, depth});
    // The horizontal offset flips with a mirrored target.
    const Vector3 shift{offset.x * followed->LocalScale().x, offset.y, offset.z};
    const Vector3 destination = targetPos - centre + transform().Position() + shift;
    transform().SetPosition(Vector3::SmoothDamp(transform().Position(), destination, velocity, dampTime,
                                                std::numeric_limits<float>::infinity(), Time::DeltaTime()));
}

} // namespace zuno
