/*
 * Maps linear progress to eased progress through one closed formula per curve. Evaluate keeps no
 * state, settles both ends first, and then picks the formula for the progress strictly between
 * them.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {

namespace {
// Sets the overshoot: OutBack peaks near 1.1 at t of about 0.58.
constexpr float kBack = 1.70158f;
// Larger because InOutBack halves each side; its overshoot stays near 0.1.
constexpr float kBackInOut = kBack * 1.525f;
constexpr float kHalfPi = 1.57079632679f;
constexpr float kPi = 3.14159265359f;
}  // namespace

float Evaluate(Ease ease, float t) {
    // The ends must be exact: InExpo's formula would give about 0.001 at 0, and OutExpo's 0.999 at
    // 1.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        // Both halves meet at 0.5 when t is 0.5.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f) return 4.0f * t * t * t;
            float u = 2.0f * t - 2.0f;
            return 0.5f * u * u * u + 1.0f;
        }
        case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InBack: return t * t * ((kBack + 1.0f) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case Ease::InOutBack: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((kBackInOut + 1.0f) * u - kBackInOut));
            // Moves the second half to -1 .. 0: t 0.75 gives u -0.5 and a result of about 1.1.
            u -= 2.0f;
            return 0.5f * (u * u * ((kBackInOut + 1.0f) * u + kBackInOut) + 2.0f);
        }
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    }
    // Reached only by a value outside the enumerators; Default shares OutQuad's case.
    return t;
}

}  // namespace engine
