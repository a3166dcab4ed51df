/*
 * Plain arithmetic on the arguments; the three axis clamps each pass a member pointer to one
 * shared routine.
 */
#include "game/Vorlo/Utility/Utils.h"

#include <cmath>
#include <limits>

namespace Vorlo::Utility {

float Utils::Map(float input, float inputMin, float inputMax, float min, float max) {
    return (input - inputMin) * (max - min) / (inputMax - inputMin) + min;
}

namespace {
// Clamps the component `a` of q (after dividing by w) as a half-angle tangent.
engine::Quat ClampAxis(engine::Quat q, float engine::Quat::*axis, float min, float max) {
    q.x /= q.w;
    q.y /= q.w;
    q.z /= q.w;
    q.w = 1.0f;
    // With w at 1 the component is the tangent of half the angle: 1 gives atan 0.7854, so 90
    // degrees. A max of 60 then stores tan(30 degrees), about 0.577.
    float angle = 114.59156f * std::atan(q.*axis);
    if (angle < min)
        angle = min;
    else if (angle > max)
        angle = max;
    q.*axis = std::tan(0.008726646f * angle);
    return q;
}
}  // namespace

engine::Quat Utils::ClampRotationAroundXAxis(engine::Quat q, float min, float max) {
    return ClampAxis(q, &engine::Quat::x, min, max);
}
engine::Quat Utils::ClampRotationAroundYAxis(engine::Quat q, float min, float max) {
    return ClampAxis(q, &engine::Quat::y, min, max);
}
engine::Quat Utils::ClampRotationAroundZAxis(engine::Quat q, float min, float max) {
    return ClampAxis(q, &engine::Quat::z, min, max);
}

std::string Utils::GetOrdinal(int num) {
    switch (num) {
        case 1:
            return "st";
        case 2:
            return "nd";
        case 3:
            return "rd";
        default:
            return "th";
    }
}

int Utils::SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Only operands of the same sign can overflow, so the sign of b tells which end was passed:
    // the largest int plus 1 stays the largest int.
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace Vorlo::Utility
