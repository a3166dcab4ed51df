#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Quaternion algebra does not care about handedness: a positive angle about +Y takes +Z to +X, which
// in this left-handed world is a clockwise turn seen from above.

Quat AngleAxis(float degrees, const Vec3& axis) { return glm::angleAxis(degrees * kDeg2Rad, axis); }

Quat Euler(const Vec3& d) {
    return AngleAxis(d.y, Vec3(0, 1, 0)) * AngleAxis(d.x, Vec3(1, 0, 0)) * AngleAxis(d.z, Vec3(0, 0, 1));
}

Vec3 ToEuler(const Quat& q) {
    // Decompose q = Y * X * Z.
    Vec3 f = q * Vec3(0, 0, 1);
    Vec3 u = q * Vec3(0, 1, 0);
    float pitch = std::asin(std::clamp(-f.y, -1.0f, 1.0f));
    float yaw = std::atan2(f.x, f.z);
    Quat yx = AngleAxis(yaw * kRad2Deg, Vec3(0, 1, 0)) * AngleAxis(pitch * kRad2Deg, Vec3(1, 0, 0));
    Vec3 u0 = glm::inverse(yx) * u;
    float roll = std::atan2(-u0.x, u0.y);
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.0f : deg; };
    return Vec3(wrap(pitch * kRad2Deg), wrap(yaw * kRad2Deg), wrap(roll * kRad2Deg));
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-7f) return QuatIdentity();
    Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: pick any right vector.
        r = glm::cross(Vec3(0, 0, 1), f);
        if (glm::length(r) < 1e-6f) r = glm::cross(Vec3(1, 0, 0), f);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

float AngleBetween(const Quat& a, const Quat& b) {
    float d = std::min(std::abs(glm::dot(a, b)), 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    float angle = AngleBetween(from, to);
    if (angle <= maxDegrees || angle < 1e-5f) return to;
    return glm::slerp(from, to, maxDegrees / angle);
}

}  // namespace engine
