#pragma once
// Vector helpers with the exact conventions the driving model is tuned to: a near-zero vector
// normalises to zero (never to NaN), signed angles are measured about world up, and rotations blend
// by a normalised linear blend along the shorter arc.

#include "engine/core/Math.h"

namespace Racing::Car {

// The unit vector of `v`, or the zero vector when |v| <= 0.00001.
engine::Vec3 SafeNormalize(const engine::Vec3& v);

// Degrees from `u` to `v`: the unsigned angle between them (0 when either is near zero), positive
// when the up component of u x v is >= 0, else negative.
float SignedAngle(const engine::Vec3& u, const engine::Vec3& v);

// `v` mirrored about the plane whose normal is `n` (n of unit length).
inline engine::Vec3 Reflect(const engine::Vec3& v, const engine::Vec3& n) { return v - 2.0f * glm::dot(v, n) * n; }

// Normalised linear blend from `a` to `b` by `t` clamped to 0 .. 1, along the shorter arc.
engine::Quat NLerp(const engine::Quat& a, const engine::Quat& b, float t);

}  // namespace Racing::Car
