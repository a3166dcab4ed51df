#pragma once
// Vector and rotation types used across the engine and the game.
// The world is left-handed with +Y up: forward is +Z, right is +X, as seen from behind a car.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// An RGBA colour, components 0 .. 1.
using Color = glm::vec4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// Identity rotation.
inline Quat QuatIdentity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation of `degrees` about `axis` (unit length). Positive angles about +Y turn +Z towards +X
// (clockwise seen from above), as a left-handed engine expects.
Quat AngleAxis(float degrees, const Vec3& axis);

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
Quat Euler(const Vec3& degrees);
Vec3 ToEuler(const Quat& q);

// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
// A zero `forward` gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));

// Unsigned angle between two rotations, in degrees.
float AngleBetween(const Quat& a, const Quat& b);

// Rotation from a to b limited to `maxDegrees`.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

// Colour from 0..255 components.
inline Color Rgba(int r, int g, int b, int a = 255) {
    return Color(float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f);
}

}  // namespace engine
