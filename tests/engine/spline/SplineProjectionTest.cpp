// Projection of a point onto a spline: the nearest point over the range must win, wherever the curve
// doubles back on itself.
#include <gtest/gtest.h>

#include <cmath>

#include "SplineFixtures.h"
#include "engine/spline/Spline.h"

using namespace engine;
using namespace splinetest;

namespace {

struct Fixture {
    const char* name;
    std::shared_ptr<Spline> spline;
};

// The hairpin track moved far from the origin, where the tree's float bounds round coarsely.
std::vector<SplinePoint> FarHairpinPoints() {
    std::vector<SplinePoint> pts = HairpinTrackPoints();
    for (SplinePoint& p : pts) p.position += Vec3(600.0f, 20.0f, -700.0f);
    return pts;
}

std::vector<Fixture> Fixtures() {
    return {
        {"circle b-spline", Make(SplineType::BSpline, CirclePoints(16, 40.0f), true)},
        {"hairpin b-spline", Make(SplineType::BSpline, HairpinTrackPoints(), true)},
        {"hairpin pass-through", Make(SplineType::PassThrough, HairpinTrackPoints(), true)},
        {"open hairpin lane", Make(SplineType::PassThrough, HairpinTrackPoints(), false)},
        {"far hairpin b-spline", Make(SplineType::BSpline, FarHairpinPoints(), true)},
    };
}

// The projection is as near as the reference, and lands on the same point unless two points of the
// curve are equally near.
void ExpectMatches(const Spline& s, const ReferenceProjector& reference, const Vec3& q,
                   const std::string& what, double from = 0.0, double to = 1.0) {
    const double fast = s.Project(q, from, to);
    const double ref = reference.Project(q);
    const double dFast = std::sqrt(DistSq(s.EvaluatePosition(fast), q));
    const double dRef = std::sqrt(DistSq(s.EvaluatePosition(ref), q));
    EXPECT_LE(dFast, dRef + 1e-4) << what;
    EXPECT_NEAR(dFast, dRef, 1e-3) << what;
}

void ExpectMatchesReference(const Spline& s, const Vec3& q, const std::string& what, double from = 0.0,
                            double to = 1.0) {
    ExpectMatches(s, ReferenceProjector(s, from, to), q, what, from, to);
}

}  // namespace

// Points beside every part of each fixture, on both sides and at several distances, including far
// enough to the side of one hairpin leg to be next to the other.
TEST(SplineProject, FindsTheNearestPointBesideEveryPartOfTheCurve) {
    for (const Fixture& f : Fixtures()) {
        const Spline& s = *f.spline;
        const ReferenceProjector reference(s);
        const int stations = 120;
        for (int k = 0; k < stations; ++k) {
            const double p = (k + 0.37) / stations;
            const SplineSample at = s.Evaluate(p);
            for (float side : {-8.5f, -2.9f, 0.0f, 4.0f}) {
                const Vec3 q = at.position + at.right * side + at.up * 0.5f;
                ExpectMatches(
                    s, reference, q,
                    std::string(f.name) + " p=" + std::to_string(p) + " side=" + std::to_string(side));
            }
        }
    }
}

// A point on the curve projects to its own percent.
TEST(SplineProject, PointsOnTheCurveProjectToThemselves) {
    for (const Fixture& f : Fixtures()) {
        for (int k = 0; k < 200; ++k) {
            const double p = (k + 0.5) / 200.0;
            const double back = f.spline->Project(f.spline->EvaluatePosition(p));
            EXPECT_NEAR(back, p, 2e-6) << f.name << " p=" << p;
        }
    }
}

// Between the hairpin's legs (6 units apart), the leg the point is nearer to wins, although the other
// leg is the one the point was made beside.
TEST(SplineProject, HairpinLegsNeverSwap) {
    auto s = Make(SplineType::BSpline, HairpinTrackPoints(), true);
    const double inLeg = s->GetPointPercent(8);    // (60, 50): the inbound leg
    const double outLeg = s->GetPointPercent(12);  // (66, 50): the outbound leg
    const SplineSample a = s->Evaluate(inLeg), b = s->Evaluate(outLeg);
    const float gap = glm::distance(a.position, b.position);
    ASSERT_LT(gap, 7.0f);
    for (float t : {0.2f, 0.45f, 0.55f, 0.8f}) {
        const Vec3 q = glm::mix(a.position, b.position, t);
        const double got = s->Project(q);
        const double want = t < 0.5f ? inLeg : outLeg;
        // The nearest point is on the leg nearer to q, a few percent from the other leg.
        EXPECT_LT(std::abs(got - want), 0.02) << t;
        ExpectMatchesReference(*s, q, "between the legs t=" + std::to_string(t));
    }
}

// A range restricts the answer; through the seam on a closed spline; either way round on an open one.
TEST(SplineProject, RangesRestrictTheAnswer) {
    auto s = Make(SplineType::BSpline, HairpinTrackPoints(), true);
    const Vec3 nearHairpin = s->Evaluate(s->GetPointPercent(8)).position + Vec3(1.5f, 0.0f, 0.0f);
    const double whole = s->Project(nearHairpin);
    // With the nearer leg out of range, the answer is on the other leg.
    const double from = s->GetPointPercent(11), to = s->GetPointPercent(14);
    const double restricted = s->Project(nearHairpin, from, to);
    EXPECT_GE(restricted, from);
    EXPECT_LE(restricted, to);
    EXPECT_GT(std::abs(restricted - whole), 0.05);
    ExpectMatchesReference(*s, nearHairpin, "restricted", from, to);

    // On a circle, a point beyond the range's end projects to that end; through the seam too.
    auto circle = Make(SplineType::BSpline, CirclePoints(16, 40.0f), true);
    EXPECT_NEAR(circle->Project(circle->EvaluatePosition(0.25), 0.3, 0.6), 0.3, 1e-9);
    EXPECT_NEAR(circle->Project(circle->EvaluatePosition(0.65), 0.3, 0.6), 0.6, 1e-9);
    EXPECT_NEAR(circle->Project(circle->EvaluatePosition(0.4), 0.9, 0.1), 0.1, 1e-9);
    EXPECT_NEAR(circle->Project(circle->EvaluatePosition(0.6), 0.9, 0.1), 0.9, 1e-9);
    const Vec3 atSeam = circle->EvaluatePosition(0.0) + Vec3(0.5f, 0.0f, 0.0f);
    const double wrapped = circle->Project(atSeam, 0.9, 0.1);
    EXPECT_TRUE(wrapped < 1e-6 || wrapped > 1.0 - 1e-6) << wrapped;

    // Empty range: that percent.
    EXPECT_DOUBLE_EQ(s->Project(atSeam, 0.42, 0.42), 0.42);

    auto lane = Make(SplineType::PassThrough, HairpinTrackPoints(), false);
    const Vec3 q = lane->EvaluatePosition(0.5) + Vec3(1, 0, 0);
    EXPECT_DOUBLE_EQ(lane->Project(q, 0.2, 0.8), lane->Project(q, 0.8, 0.2));
}

// Percents a closed spline returns lie in [0, 1): the seam reads as 0.
TEST(SplineProject, TheSeamOfAClosedSplineReadsAsZero) {
    auto s = Make(SplineType::BSpline, CirclePoints(8, 20.0f), true);
    const double p = s->Project(s->EvaluatePosition(0.0) + Vec3(2.0f, 0.0f, 0.0f));
    EXPECT_GE(p, 0.0);
    EXPECT_LT(p, 1.0);
    EXPECT_TRUE(p < 1e-6 || p > 1.0 - 1e-6) << p;
    for (int k = 0; k < 50; ++k) {
        const double a = s->Project(s->EvaluatePosition(1.0 - 1e-7 * k));
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 1.0);
    }
}

// Far away, on the centre of a circle, and at the sample rate of 1: still the nearest point.
TEST(SplineProject, DegenerateQueries) {
    auto circle = Make(SplineType::BSpline, CirclePoints(16, 40.0f), true, 1);
    ExpectMatchesReference(*circle, Vec3(0.0f), "centre");  // every point is nearly as near
    ExpectMatchesReference(*circle, Vec3(5000.0f, 30.0f, -7000.0f), "far away");
    ExpectMatchesReference(*circle, Vec3(0.0f, 100.0f, 0.0f), "above the centre");
    auto track = Make(SplineType::BSpline, HairpinTrackPoints(), true, 1);
    ExpectMatchesReference(*track, Vec3(63.0f, 0.0f, 60.0f), "hairpin at rate 1");
}

// Splines of a few points at low rates: long stretches bent so far that one half of a stretch can
// hold two minima of the distance, and stretches that fill the search's groups of four partly. Every
// part of each still projects as the reference does, over the whole curve and over ranges that start
// and end inside a group.
TEST(SplineProject, FewLongStretchesInAnyGrouping) {
    for (int count = 2; count <= 7; ++count)
        for (int rate = 1; rate <= 3; ++rate)
            for (bool closed : {false, true}) {
                auto pts = HairpinTrackPoints();
                pts.resize(size_t(count));
                auto s = Make(SplineType::BSpline, pts, closed, rate);
                const std::string name = "points=" + std::to_string(count) + " rate=" + std::to_string(rate) +
                                         (closed ? " closed" : " open");
                const double from = 0.13, to = 0.71;
                const ReferenceProjector whole(*s), part(*s, from, to);
                for (int k = 0; k < 25; ++k) {
                    const SplineSample at = s->Evaluate((k + 0.5) / 25.0);
                    for (float side : {-7.0f, 0.0f, 3.0f}) {
                        const Vec3 q = at.position + at.right * side;
                        ExpectMatches(*s, whole, q, name + " k=" + std::to_string(k));
                        ExpectMatches(*s, part, q, name + " in range k=" + std::to_string(k), from, to);
                    }
                }
            }
}
