/*
 * Holds keys sorted by time and evaluates the cubic piece around a given time, found by binary
 * search. The builders all go through SetKeys, and AddKey inserts in place, because the search
 * relies on that order.
 */
#include "engine/curve/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
bool EarlierThan(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }
}  // namespace

Curve::Curve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

Curve Curve::Constant(float t0, float t1, float value) {
    return Curve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero; with slope 0 the curve jumps from v0 to v1 just after t0.
    const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void Curve::SetKeys(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
    keys_ = std::move(keys);
}

void Curve::AddKey(const Keyframe& key) {
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, EarlierThan), key);
}

float Curve::Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    const Keyframe& first = keys_.front();
    const Keyframe& last = keys_.back();
    // NaN is tested by itself because it fails every comparison. Past these two returns t lies
    // strictly between the end keys, so the search finds a key on either side and dt is above 0.
    if (std::isnan(t) || t <= first.time) return first.value;
    if (t >= last.time) return last.value;

    // The piece [k0, k1] with k0.time <= t < k1.time; of keys sharing a time, the last one starts it.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                       [](float time, const Keyframe& k) { return time < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);

    const float dt = k1.time - k0.time;
    // Must come before the blend, where an infinite slope would spoil the sum.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const float s = (t - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // The slopes are per time unit, so dt scales them to the piece's 0 to 1 range. Flat keys (0,
    // 0) and (2, 10) at t = 0.5 give s = 0.25, h01 = 0.15625 and the value 1.5625.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
