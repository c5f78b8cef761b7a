/*
 * Holds the rotation arithmetic and the damped spring. Quaternions here describe turns and are
 * taken to be of unit length: AngleZ builds one, the products combine turns or apply them to a
 * vector, and the interpolation ends in Normalized to restore that length. The spring keeps no
 * state of its own; the caller passes the same velocity back on the next call, and the vector form
 * runs the scalar one on each axis.
 */
#include "platform/core/Math.h"

#include <limits>

namespace zuno {

Quaternion Quaternion::AngleZ(float degrees) {
    const float half = degrees * Mathf::Deg2Rad * 0.5f;
    return {0, 0, std::sin(half), std::cos(half)};
}

Quaternion Quaternion::operator*(const Quaternion& b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y, w * b.y + y * b.w + z * b.x - x * b.z,
            w * b.z + z * b.w + x * b.y - y * b.x, w * b.w - x * b.x - y * b.y - z * b.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(q x v) + 2 q x (q x v), with q the vector part.
    const Vector3 q{x, y, z};
    // t is 2(q x v) and c below is q x t. AngleZ(90) on (1, 0, 0) gives t = (0, 1.414, 0), c =
    // (-1, 0, 0) and the result (0, 1, 0).
    const Vector3 t{2 * (q.y * v.z - q.z * v.y), 2 * (q.z * v.x - q.x * v.z), 2 * (q.x * v.y - q.y * v.x)};
    const Vector3 c{q.y * t.z - q.z * t.y, q.z * t.x - q.x * t.z, q.x * t.y - q.y * t.x};
    return v + t * w + c;
}

Quaternion Quaternion::Normalized() const {
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < std::numeric_limits<float>::epsilon()) return Identity();
    return {x / n, y / n, z / n, w / n};
}

float Quaternion::ZDegrees() const {
    const float s = 2.0f * (w * z + x * y);
    const float c = 1.0f - 2.0f * (y * y + z * z);
    return std::atan2(s, c) / Mathf::Deg2Rad;
}

Quaternion Quaternion::NlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    // Take the short way round: q and -q are the same rotation.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float s = dot < 0 ? -1.0f : 1.0f;
    Quaternion r{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
                 a.w + (b.w * s - a.w) * t};
    return r.Normalized();
}

Quaternion Quaternion::Nlerp(const Quaternion& a, const Quaternion& b, float t) {
    return NlerpUnclamped(a, b, Mathf::Clamp01(t));
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // Game Programming Gems 4, ch. 1.10: a critically damped spring.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTo = target;
    const float maxChange = maxSpeed * smoothTime;
    // Limiting the gap limits the speed: from 0 to 10 with smoothTime 1 and maxSpeed 3, the spring
    // aims at 3 for this step.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step reached or passed the real target from either side; output then lands on
    // it and velocity becomes 0.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                            float deltaTime) {
    return {Mathf::SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
            Mathf::SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime)};
}

} // namespace zuno
