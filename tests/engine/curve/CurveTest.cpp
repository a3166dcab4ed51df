#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/curve/Curve.h"

using engine::Curve;
using engine::Keyframe;

TEST(Curve, NoKeysIsZeroAndOneKeyIsConstant) {
    EXPECT_EQ(Curve().Evaluate(0.3f), 0.0f);
    const Curve one({{2.0f, 7.5f, 4.0f, -3.0f}});
    for (float t : {-100.0f, 2.0f, 2.5f, 1e6f}) EXPECT_EQ(one.Evaluate(t), 7.5f) << t;
}

TEST(Curve, PassesThroughItsKeysAndHoldsTheEndValuesOutside) {
    const Curve c({{0.0f, 1.0f, 0.0f, 5.0f}, {0.5f, -2.0f, 3.0f, -1.0f}, {1.0f, 4.0f, 2.0f, 0.0f}});
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), -2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 4.0f);
    // Clamped: the slope at the ends does not extrapolate.
    EXPECT_FLOAT_EQ(c.Evaluate(-3.0f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(9.0f), 4.0f);
}

TEST(Curve, HermitePieceUsesTangentsScaledByTheKeyInterval) {
    // Flat ends at 0 with slopes +1 out and -1 in over an interval of 2: the midpoint is
    // h10 * dt * 1 + h11 * dt * -1 = 0.125 * 2 + 0.125 * 2 = 0.5.
    const Curve c({{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 0.0f, -1.0f, 0.0f}});
    EXPECT_NEAR(c.Evaluate(1.0f), 0.5f, 1e-6f);

    // The curve leaves a key with its out slope and reaches the next with its in slope, whatever
    // the interval: that is what the tangents mean in an editor.
    for (float dt : {0.25f, 1.0f, 8.0f}) {
        const Curve k({{0.0f, 1.0f, 0.0f, 3.0f}, {dt, 2.0f, -0.5f, 0.0f}});
        const float h = dt * 1e-3f;
        EXPECT_NEAR((k.Evaluate(h) - k.Evaluate(0.0f)) / h, 3.0f, 0.02f) << dt;
        EXPECT_NEAR((k.Evaluate(dt) - k.Evaluate(dt - h)) / h, -0.5f, 0.02f) << dt;
    }
}

TEST(Curve, LinearAndEaseHelpers) {
    const Curve line = Curve::Linear(-1.0f, -2.0f, 1.0f, 2.0f);
    for (float t : {-1.0f, -0.3f, 0.0f, 0.7f, 1.0f}) EXPECT_NEAR(line.Evaluate(t), 2.0f * t, 1e-6f) << t;
    EXPECT_FLOAT_EQ(line.Evaluate(5.0f), 2.0f);

    const Curve ease = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
    EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
    EXPECT_GT(ease.Evaluate(0.9f), 0.9f);  // slow finish

    EXPECT_FLOAT_EQ(Curve::Constant(0.0f, 1.0f, 3.0f).Evaluate(0.4f), 3.0f);
}

TEST(Curve, InfiniteTangentMakesAStep) {
    const float inf = std::numeric_limits<float>::infinity();
    const Curve c({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(c.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(c.Evaluate(1.0f), 5.0f);
}

TEST(Curve, KeysAreKeptInTimeOrder) {
    Curve c({{1.0f, 10.0f}, {0.0f, 0.0f}});
    ASSERT_EQ(c.Length(), 2u);
    EXPECT_EQ(c.Keys()[0].time, 0.0f);
    c.AddKey({0.5f, 20.0f});
    EXPECT_EQ(c.Keys()[1].value, 20.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 20.0f);

    // Two keys at one time: the later one holds from that time on (a jump).
    c.AddKey({0.5f, -4.0f});
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), -4.0f);
    EXPECT_NEAR(c.Evaluate(0.4999f), 20.0f, 0.01f);
}

TEST(Curve, NaNReadsAsTheFirstKey) {
    const Curve c = Curve::Linear(0.0f, 3.0f, 1.0f, 9.0f);
    EXPECT_EQ(c.Evaluate(std::nanf("")), 3.0f);
}
