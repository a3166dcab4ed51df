#pragma once
// Curve: a keyframe curve from one float to another, as a designer draws it in an editor. Each key has
// a time, a value and the slopes the curve leaves it with (outTangent) and arrives at it with
// (inTangent). Between two keys the curve is the cubic Hermite piece that joins their values with those
// slopes; before the first key and after the last it holds the end value. A curve of one key is that
// key's constant value, and a curve without keys is 0 everywhere.
//
// A curve is a value type: copy it freely. It is immutable once built except through SetKeys/AddKey,
// which keep the keys sorted by time.

#include <cstddef>
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes in value units per time unit. An infinite slope on either side of a piece makes that
    // piece a step: it holds the left key's value up to the right key.
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class Curve {
public:
    Curve() = default;
    // Keys in any order; they are sorted by time (keys of equal time keep their given order, so the
    // later one wins at that time: a jump).
    explicit Curve(std::vector<Keyframe> keys);

    // A flat curve from t0 to t1 holding `value`.
    static Curve Constant(float t0, float t1, float value);
    // A straight line from (t0, v0) to (t1, v1), clamped outside.
    static Curve Linear(float t0, float v0, float t1, float v1);
    // An S-shaped ease from (t0, v0) to (t1, v1) with flat ends.
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    // The curve's value at `t`. A NaN `t` reads as the first key's time.
    float Evaluate(float t) const;

    const std::vector<Keyframe>& Keys() const { return keys_; }
    std::size_t Length() const { return keys_.size(); }
    bool Empty() const { return keys_.empty(); }

    void SetKeys(std::vector<Keyframe> keys);
    // Inserts a key at its place by time, after any keys of the same time.
    void AddKey(const Keyframe& key);

    friend bool operator==(const Curve&, const Curve&) = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
