/*
 * Provides the small value types for positions, colours and rotations, with scalar helpers beside
 * them. Operators return new values and leave their operands alone, except += and -= on Vector3. A
 * Vector2 turns into a Vector3 by itself, with z at 0, while the way back has to be asked for with
 * xy(). Interpolation comes in clamped and unclamped forms, so the choice of function decides
 * whether t may overshoot.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace zuno {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    // Exact comparison, component by component, with no tolerance: values reached by different
    // arithmetic may differ in the last bit and compare unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float Dot(Vector2 o) const { return x * o.x + y * o.y; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float Dot(Vector3 o) const { return x * o.x + y * o.y + z * o.z; }
    // Componentwise product.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    // Depth counts too: (0, 0, 0) and (3, 0, 4) are 5 apart. For a distance on the screen plane,
    // take xy() of both first.
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    // The standard critically damped spring toward a target; carries velocity between calls.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed,
                              float deltaTime);
};

// Channels are floats with 1 as full strength, and the arithmetic treats alpha like the others
// without clamping: White() + White() has 2 in all four. A default Color is fully transparent,
// whereas one built from three channels is opaque.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // From 8-bit channels, e.g. Color::Rgb(255, 235, 4).
    static constexpr Color Rgb(int r, int g, int b, int a = 255) {
        // Dividing by a float keeps the fraction: 235 becomes about 0.922, where an integer
        // division would give 0.
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }
};

struct Quaternion {
    // w starts at 1, so a default Quaternion is the identity, no turn at all, and not the all-zero
    // value, which is no rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // A turn of `degrees` about the z (view) axis, counter-clockwise for positive angles.
    static Quaternion AngleZ(float degrees);
    // Hamilton product: the rotation `b` applied in the frame of `a`.
    Quaternion operator*(const Quaternion& b) const;
    Vector3 operator*(Vector3 v) const;
    // This is the conjugate, which equals the inverse only at unit length; call Normalized first
    // on a value that may have drifted.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }
    Quaternion Normalized() const;
    // The angle about z in degrees, in (-180, 180]; exact for rotations about z only.
    float ZDegrees() const;
    // Normalised linear interpolation, t unclamped (callers clamp when they want to).
    static Quaternion NlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    // Holds t to [0, 1], so the result stays between a and b.
    static Quaternion Nlerp(const Quaternion& a, const Quaternion& b, float t);
};

namespace Mathf {
inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = 0.017453292f;
// The upper bound is applied last and wins if the bounds are crossed: Clamp(5, 10, 0) gives 0.
inline float Clamp(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }
// Stops at the ends, unlike LerpUnclamped: from 2 to 6 with t = 1.5 this gives 6, the other 8.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Moves `current` toward `target` by at most `maxDelta`, never past it.
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself makes arrival exact, so callers can test for it with ==: 9.5
    // toward 10 by 1 gives 10, not 10.5.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// Rounds to the nearest integer, ties to the even one.
inline float RoundHalfEven(float v) { return std::nearbyint(v); }
// Rounds to the nearest integer, ties away from zero.
inline double RoundHalfAway(double v) { return std::round(v); }
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
} // namespace Mathf

// Despite sharing a name with Mathf::Lerp, this and the Color form below leave t unclamped; a t
// outside [0, 1] goes past the ends.
inline Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
inline Color Lerp(Color a, Color b, float t) { return a + (b - a) * t; }

} // namespace zuno
