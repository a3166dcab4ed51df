#include "game/Racing/Car/DriveMath.h"

#include <algorithm>
#include <cmath>

namespace Racing::Car {

engine::Vec3 SafeNormalize(const engine::Vec3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : engine::Vec3(0.0f);
}

float SignedAngle(const engine::Vec3& u, const engine::Vec3& v) {
    const float lengths = std::sqrt(glm::dot(u, u) * glm::dot(v, v));
    float angle = 0.0f;
    if (lengths >= 1e-15f) angle = std::acos(std::clamp(glm::dot(u, v) / lengths, -1.0f, 1.0f)) * engine::kRad2Deg;
    return glm::cross(u, v).y >= 0.0f ? angle : -angle;
}

engine::Quat NLerp(const engine::Quat& a, const engine::Quat& b, float t) {
    t = engine::Clamp01(t);
    // q and -q are the same rotation; blending towards the nearer sign takes the shorter arc.
    const engine::Quat target = glm::dot(a, b) < 0.0f ? -b : b;
    const engine::Quat q = a * (1.0f - t) + target * t;
    const float len = glm::length(q);
    return len > 0.0f ? q / len : target;
}

}  // namespace Racing::Car
