/*
 * Checks the stateless helpers of Utils: linear range mapping, ordinal suffixes, clamping a
 * rotation about one axis, and shuffling. Most tests run tables of inputs with worked results. The
 * clamp tests turn the returned quaternion back into a signed angle, and the shuffle tests seed
 * the shared random generator first, so their results repeat.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/Random.h"
#include "game/Vorlo/Utility/Utils.h"

using Vorlo::Utility::Utils;

struct MapCase {
    float input, inMin, inMax, min, max, expected;
};

TEST(Utils, MapIsLinearAndUnclamped) {
    // The second row lies twice the input range along, so it gives 100 + 2 * 100 = 300. The fourth
    // has a falling output range: halfway from 10 to 0 is 5.
    const MapCase cases[] = {
        {5, 0, 10, 100, 200, 150}, {20, 0, 10, 100, 200, 300}, {-5, 0, 10, 100, 200, 50},
        {0.5f, 0, 1, 10, 0, 5},    {3, 2, 4, -1, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Utils::Map(c.input, c.inMin, c.inMax, c.min, c.max), c.expected) << c.input;
    // An input range of zero width divides by zero: input 1 gives -1 / 0, which is infinite, and
    // input 2 gives 0 / 0, which is NaN.
    EXPECT_FALSE(std::isfinite(Utils::Map(1, 2, 2, 0, 1)));
    EXPECT_TRUE(std::isnan(Utils::Map(2, 2, 2, 0, 1)));
}

TEST(Utils, GetOrdinalGivesTheEnglishSuffix) {
    const std::pair<int, const char*> cases[] = {{1, "st"},  {2, "nd"},  {3, "rd"},  {4, "th"},
                                                 {11, "th"}, {12, "th"}, {13, "th"}, {21, "th"},
                                                 {22, "th"}, {0, "th"},  {-1, "th"}, {101, "th"}};
    for (auto [n, suffix] : cases) EXPECT_EQ(Utils::GetOrdinal(n), suffix) << n;
}

namespace {
float DegreesAbout(engine::Quat q, const engine::Vec3& axis) {
    // The clamped quaternions come back with w = 1 and are not of unit length, so acos needs them
    // normalised first.
    q = glm::normalize(q);
    // q and -q are the same rotation; taking the one with w >= 0 keeps the angle within 0 to 180.
    if (q.w < 0) q = -q;
    float angle = 2.0f * std::acos(std::clamp(q.w, -1.0f, 1.0f)) * engine::kRad2Deg;
    engine::Vec3 v(q.x, q.y, q.z);
    // The vector part points along the turning axis, so -30 degrees about y gives a negative dot
    // product and the sign is restored.
    return glm::dot(v, axis) < 0 ? -angle : angle;
}
}  // namespace

struct ClampCase {
    int axis;  // 0 x, 1 y, 2 z
    float degrees, min, max, expected;
};

TEST(Utils, ClampRotationLimitsTheAngleAboutItsAxis) {
    const engine::Vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // The last row starts from no rotation at all and is lifted to the lower limit of 10.
    const ClampCase cases[] = {
        {1, 30, -10, 10, 10}, {1, -30, -10, 10, -10}, {1, 5, -10, 10, 5},
        {0, 80, -45, 45, 45}, {2, -60, -20, 20, -20}, {0, 0, 10, 20, 10},
    };
    for (const auto& c : cases) {
        engine::Quat q = glm::angleAxis(c.degrees * engine::kDeg2Rad, axes[c.axis]);
        engine::Quat r = c.axis == 0   ? Utils::ClampRotationAroundXAxis(q, c.min, c.max)
                         : c.axis == 1 ? Utils::ClampRotationAroundYAxis(q, c.min, c.max)
                                       : Utils::ClampRotationAroundZAxis(q, c.min, c.max);
        EXPECT_FLOAT_EQ(r.w, 1.0f) << "not renormalised";
        EXPECT_NEAR(DegreesAbout(r, axes[c.axis]), c.expected, 1e-3f) << c.axis << " " << c.degrees;
    }
}

TEST(Utils, ClampRotationInsideTheRangeKeepsTheDirection) {
    // w comes first. The angle about y is 2 * atan(0.2 / 0.9), about 25 degrees, so the clamp
    // leaves it alone and only the division by w remains: y becomes about 0.222.
    engine::Quat q = glm::normalize(engine::Quat(0.9f, 0.1f, 0.2f, 0.3f));
    engine::Quat r = Utils::ClampRotationAroundYAxis(q, -90, 90);
    EXPECT_NEAR(r.x, q.x / q.w, 1e-6f);
    EXPECT_NEAR(r.y, q.y / q.w, 1e-6f);
    EXPECT_NEAR(r.z, q.z / q.w, 1e-6f);
}

TEST(Utils, ShuffleKeepsEveryItemOnceAndFollowsTheSeed) {
    std::vector<int> base(20);
    std::iota(base.begin(), base.end(), 0);
    auto shuffled = [&](uint64_t seed) {
        // Reseeding on every call makes the result depend on the seed alone, not on earlier draws.
        engine::Random::InitState(seed);
        auto v = base;
        Utils::Shuffle(v);
        return v;
    };
    auto a = shuffled(7), b = shuffled(7), c = shuffled(8);
    EXPECT_EQ(a, b) << "the same seed shuffles the same way";
    EXPECT_NE(a, c);
    EXPECT_NE(a, base);
    // Sorting destroys the shuffled order, so it has to follow the comparisons above. Equality
    // with base then proves that nothing was lost or repeated.
    std::sort(a.begin(), a.end());
    EXPECT_EQ(a, base);

    std::vector<std::string> none, one{"x"};
    Utils::Shuffle(none);
    Utils::Shuffle(one);
    EXPECT_EQ(one, std::vector<std::string>{"x"});
}

TEST(Utils, ShuffleReachesEveryPlace) {
    engine::Random::InitState(3);
    // Counts how often each value lands in front. An even shuffle gives about 100 of 400 each, so
    // the bound of 60 leaves room for chance.
    int firstSeen[4] = {};
    for (int i = 0; i < 400; ++i) {
        std::vector<int> v{0, 1, 2, 3};
        Utils::Shuffle(v);
        ++firstSeen[v[0]];
    }
    for (int n : firstSeen) EXPECT_GT(n, 60);
}
