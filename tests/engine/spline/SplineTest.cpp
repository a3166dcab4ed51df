// Evaluation, percent, length and the shape rules of Spline.
#include "engine/spline/Spline.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SplineFixtures.h"

using namespace engine;
using namespace splinetest;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// Collinear, evenly spaced points along +Z.
std::vector<SplinePoint> StraightPoints(int count, float spacing) {
    std::vector<SplinePoint> pts;
    for (int i = 0; i < count; ++i) pts.emplace_back(Vec3(0.0f, 0.0f, spacing * float(i)), 2.0f);
    return pts;
}

}  // namespace

TEST(SplineShape, ClosesOnlyWithFourPointsOrMore) {
    Spline s(SplineType::BSpline);
    s.SetPoints(CirclePoints(3, 10.0f));
    s.SetClosed(true);
    EXPECT_FALSE(s.IsClosed());
    EXPECT_EQ(s.PieceCount(), 2);
    EXPECT_DOUBLE_EQ(s.GetPointPercent(2), 1.0);  // open: the last point ends the spline

    // The wish to close is kept: a fourth point closes it.
    s.SetPoints(CirclePoints(4, 10.0f));
    EXPECT_TRUE(s.IsClosed());
    EXPECT_EQ(s.PieceCount(), 4);
    EXPECT_DOUBLE_EQ(s.GetPointPercent(2), 0.5);
}

TEST(SplineShape, EmptyAndSinglePointSplinesAnswerSafely) {
    Spline empty;
    EXPECT_EQ(empty.PointCount(), 0);
    EXPECT_EQ(empty.Evaluate(0.5).position, Vec3(0.0f));
    EXPECT_EQ(empty.Evaluate(0.5).forward, Vec3(0, 0, 1));
    EXPECT_DOUBLE_EQ(empty.Project(Vec3(3, 0, 4)), 0.0);
    EXPECT_FLOAT_EQ(empty.CalculateLength(), 0.0f);
    EXPECT_DOUBLE_EQ(empty.PercentAtDistance(5.0), 0.0);

    Spline one;
    one.SetPoints({SplinePoint(Vec3(1, 2, 3), 5.0f)});
    EXPECT_EQ(one.Evaluate(0.7).position, Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(one.Evaluate(0.7).size, 5.0f);
    EXPECT_DOUBLE_EQ(one.GetPointPercent(0), 0.0);
    EXPECT_DOUBLE_EQ(one.Project(Vec3(9, 9, 9)), 0.0);
    EXPECT_FLOAT_EQ(one.CalculateLength(), 0.0f);
}

// Both types, open: the curve starts on the first point and ends on the last.
TEST(SplineEvaluate, OpenSplinesStartAndEndOnTheirEndPoints) {
    for (SplineType type : {SplineType::BSpline, SplineType::PassThrough}) {
        auto pts = HairpinTrackPoints();
        auto s = Make(type, pts, false);
        ExpectNear(s->Evaluate(0.0).position, pts.front().position, 1e-4f);
        ExpectNear(s->Evaluate(1.0).position, pts.back().position, 1e-4f);
        // Out of range percents are clamped on an open spline.
        EXPECT_EQ(s->Evaluate(-0.5).position, s->Evaluate(0.0).position);
        EXPECT_EQ(s->Evaluate(1.5).position, s->Evaluate(1.0).position);
        EXPECT_DOUBLE_EQ(s->Evaluate(1.5).percent, 1.0);
    }
}

TEST(SplineEvaluate, PassThroughPassesEveryPointAtItsPercentWithItsSize) {
    auto pts = HairpinTrackPoints();
    for (bool closed : {false, true}) {
        auto s = Make(SplineType::PassThrough, pts, closed);
        for (int i = 0; i < s->PointCount(); ++i) {
            const SplineSample at = s->Evaluate(s->GetPointPercent(i));
            ExpectNear(at.position, pts[size_t(i)].position, 1e-4f);
            EXPECT_NEAR(at.size, pts[size_t(i)].size, 1e-5f);
        }
    }
}

// A closed B-spline passes nearest its point i at the point's percent, at (P[i-1] + 4 P[i] + P[i+1]) / 6.
TEST(SplineEvaluate, ClosedBSplineAtPointPercentIsTheBlendOfThreePoints) {
    auto pts = HairpinTrackPoints();
    auto s = Make(SplineType::BSpline, pts, true);
    const int n = int(pts.size());
    for (int i = 0; i < n; ++i) {
        const Vec3 expected = (pts[size_t((i + n - 1) % n)].position + 4.0f * pts[size_t(i)].position +
                               pts[size_t((i + 1) % n)].position) /
                              6.0f;
        ExpectNear(s->Evaluate(s->GetPointPercent(i)).position, expected, 1e-4f);
        EXPECT_NEAR(s->GetPointPercent(i), double(i) / n, 1e-15);
    }
}

// The seam of a closed spline: 0 and 1 are the same point, and the curve runs on smoothly through it.
TEST(SplineEvaluate, ClosedSplineIsSeamlessAtZeroAndOne) {
    for (SplineType type : {SplineType::BSpline, SplineType::PassThrough}) {
        auto s = Make(type, HairpinTrackPoints(), true);
        const SplineSample zero = s->Evaluate(0.0), one = s->Evaluate(1.0);
        EXPECT_EQ(zero.position, one.position);
        EXPECT_EQ(zero.forward, one.forward);
        EXPECT_DOUBLE_EQ(one.percent, 0.0);
        const SplineSample before = s->Evaluate(1.0 - 1e-9), after = s->Evaluate(1e-9);
        ExpectNear(before.position, zero.position, 1e-4f, "just before the seam");
        ExpectNear(after.position, zero.position, 1e-4f, "just after the seam");
        ExpectNear(before.forward, zero.forward, 1e-4f, "forward is continuous");
        EXPECT_NEAR(before.size, zero.size, 1e-4f);
        // Percents wrap.
        EXPECT_EQ(s->Evaluate(1.25).position, s->Evaluate(0.25).position);
        EXPECT_EQ(s->Evaluate(-0.25).position, s->Evaluate(0.75).position);
    }
}

// forward is the unit tangent in the direction of increasing percent; right is horizontal, unit, and
// to the right of travel in this left-handed world; up completes the frame.
TEST(SplineEvaluate, FrameVectorsFollowTheDirectionOfTravel) {
    Spline straight;
    straight.SetPoints(StraightPoints(5, 10.0f));
    SplineSample s = straight.Evaluate(0.3);
    ExpectNear(s.forward, Vec3(0, 0, 1), 1e-6f);
    ExpectNear(s.right, Vec3(1, 0, 0), 1e-6f);
    ExpectNear(s.up, Vec3(0, 1, 0), 1e-6f);

    // Driving along +X, right is -Z.
    Spline alongX;
    alongX.SetPoints({SplinePoint(Vec3(0, 0, 0)), SplinePoint(Vec3(10, 0, 0))});
    ExpectNear(alongX.Evaluate(0.5).right, Vec3(0, 0, -1), 1e-6f);

    // On a climbing, winding loop: forward matches the finite difference, right stays flat.
    auto pts = HairpinTrackPoints();
    for (size_t i = 0; i < pts.size(); ++i) pts[i].position.y = 5.0f * std::sin(float(i));
    auto loop = Make(SplineType::BSpline, pts, true);
    for (int k = 0; k < 97; ++k) {
        const double p = (k + 0.5) / 97.0;
        const SplineSample e = loop->Evaluate(p);
        const Vec3 fd = glm::normalize(loop->EvaluatePosition(p + 1e-4) - loop->EvaluatePosition(p - 1e-4));
        ExpectNear(e.forward, fd, 2e-3f, "forward");
        EXPECT_NEAR(glm::length(e.forward), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::length(e.right), 1.0f, 1e-5f);
        EXPECT_FLOAT_EQ(e.right.y, 0.0f);
        EXPECT_NEAR(glm::dot(e.right, e.forward), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(e.up, e.forward), 0.0f, 1e-5f);
        EXPECT_GT(e.up.y, 0.0f);
        // Right of travel: the cross product of forward and right points up in a left-handed world.
        EXPECT_GT(glm::cross(e.forward, e.right).y, 0.0f);
    }
}

// Repeated points stop the curve for a moment; the sample still has a usable heading.
TEST(SplineEvaluate, CoincidentPointsKeepAUnitForward) {
    for (SplineType type : {SplineType::BSpline, SplineType::PassThrough}) {
        Spline s(type);
        s.SetPoints({SplinePoint(Vec3(0, 0, 0)), SplinePoint(Vec3(0, 0, 10)), SplinePoint(Vec3(0, 0, 10)),
                     SplinePoint(Vec3(0, 0, 10)), SplinePoint(Vec3(0, 0, 20))});
        for (int k = 0; k <= 40; ++k) {
            const SplineSample e = s.Evaluate(k / 40.0);
            EXPECT_NEAR(glm::length(e.forward), 1.0f, 1e-5f) << k;
            EXPECT_GT(e.forward.z, 0.99f) << k;
        }
    }
}

// The forward-only query answers what the whole sample holds, to the bit, also at stationary points,
// through the seam and for percents outside 0 .. 1.
TEST(SplineEvaluate, ForwardAloneIsTheSamplesForward) {
    const std::vector<SplinePoint> stalled = {SplinePoint(Vec3(0, 0, 0)), SplinePoint(Vec3(0, 0, 10)),
                                              SplinePoint(Vec3(0, 0, 10)), SplinePoint(Vec3(8, 0, 14)),
                                              SplinePoint(Vec3(12, 0, 4))};
    for (SplineType type : {SplineType::BSpline, SplineType::PassThrough})
        for (bool closed : {false, true}) {
            Spline s(type, 7);
            s.SetPoints(stalled);
            s.SetClosed(closed);
            for (int k = -45; k <= 85; ++k) {
                const double p = k / 40.0;
                const Vec3 whole = s.Evaluate(p).forward, alone = s.EvaluateForward(p);
                EXPECT_EQ(whole.x, alone.x) << k;
                EXPECT_EQ(whole.y, alone.y) << k;
                EXPECT_EQ(whole.z, alone.z) << k;
            }
        }
    const Spline empty;
    EXPECT_EQ(empty.EvaluateForward(0.5), empty.Evaluate(0.5).forward);
}

TEST(SplineEvaluate, SizeStaysWithinItsNeighbours) {
    std::vector<SplinePoint> pts = StraightPoints(6, 10.0f);
    const float sizes[] = {2, 10, 2, 2, 30, 1};
    for (size_t i = 0; i < pts.size(); ++i) pts[i].size = sizes[i];
    Spline s(SplineType::PassThrough);
    s.SetPoints(pts);
    for (int k = 0; k <= 500; ++k) {
        const double p = k / 500.0;
        const int piece = std::min(int(p * 5), 4);
        const float lo = std::min(sizes[piece], sizes[piece + 1]),
                    hi = std::max(sizes[piece], sizes[piece + 1]);
        const float size = s.Evaluate(p).size;
        EXPECT_GE(size, lo - 1e-4f) << p;
        EXPECT_LE(size, hi + 1e-4f) << p;
    }
}

// Length against a fine polyline (with its leading error cancelled), over whole and partial ranges.
TEST(SplineLength, MatchesAFineNumericalReference) {
    struct Case {
        const char* name;
        SplineType type;
        std::vector<SplinePoint> pts;
        bool closed;
    };
    const Case cases[] = {
        {"hairpin b-spline", SplineType::BSpline, HairpinTrackPoints(), true},
        {"hairpin pass-through", SplineType::PassThrough, HairpinTrackPoints(), true},
        {"open hairpin", SplineType::PassThrough, HairpinTrackPoints(), false},
        {"circle", SplineType::BSpline, CirclePoints(12, 50.0f), true},
    };
    for (const Case& c : cases) {
        auto s = Make(c.type, c.pts, c.closed);
        const double whole = ReferenceLength(*s, 0.0, 1.0 - 1e-12);
        EXPECT_NEAR(s->CalculateLength(), whole, whole * 2e-6) << c.name;
        EXPECT_NEAR(s->Length(), whole, whole * 2e-6) << c.name;
        const double part = ReferenceLength(*s, 0.137, 0.61);
        EXPECT_NEAR(s->CalculateLength(0.137, 0.61), part, part * 2e-6) << c.name;
        EXPECT_NEAR(s->DistanceAtPercent(0.61) - s->DistanceAtPercent(0.137), part, part * 2e-6) << c.name;
    }

    // Evenly spaced collinear points: exactly the distance between the ends, at any sample rate.
    for (SplineType type : {SplineType::BSpline, SplineType::PassThrough})
        for (int rate : {1, 3, 10}) {
            Spline straight(type, rate);
            straight.SetPoints(StraightPoints(7, 5.0f));
            EXPECT_NEAR(straight.CalculateLength(), 30.0f, 1e-4f);
            EXPECT_NEAR(straight.CalculateLength(0.5, 1.0), 15.0f, 1e-4f);
        }
}

TEST(SplineLength, RangesThroughTheSeamAndBackwards) {
    auto loop = Make(SplineType::BSpline, HairpinTrackPoints(), true);
    const float total = loop->CalculateLength();
    EXPECT_NEAR(loop->CalculateLength(0.8, 0.2),
                loop->CalculateLength(0.8, 1.0) + loop->CalculateLength(0.0, 0.2), 1e-3f);
    EXPECT_NEAR(loop->CalculateLength(0.8, 0.2) + loop->CalculateLength(0.2, 0.8), total, 1e-3f);
    EXPECT_FLOAT_EQ(loop->CalculateLength(0.3, 0.3), 0.0f);

    auto lane = Make(SplineType::PassThrough, HairpinTrackPoints(), false);
    EXPECT_FLOAT_EQ(lane->CalculateLength(0.7, 0.2), lane->CalculateLength(0.2, 0.7));
    EXPECT_FLOAT_EQ(lane->CalculateLength(-1.0, 2.0), lane->CalculateLength());
}

// Distance and percent convert both ways; travel wraps round a loop and stops at an open end.
TEST(SplineLength, DistanceAndPercentConvertBothWays) {
    auto loop = Make(SplineType::BSpline, HairpinTrackPoints(), true);
    for (int k = 0; k < 50; ++k) {
        const double p = k / 50.0 + 0.003;
        EXPECT_NEAR(loop->PercentAtDistance(loop->DistanceAtPercent(p)), p, 1e-10) << p;
    }
    const double total = loop->Length();
    EXPECT_NEAR(loop->PercentAtDistance(total * 0.5), loop->PercentAtDistance(total * 2.5), 1e-10);
    EXPECT_NEAR(loop->PercentAtDistance(-total * 0.25), loop->PercentAtDistance(total * 0.75), 1e-10);
    EXPECT_NEAR(loop->Travel(0.9, total * 0.2),
                loop->PercentAtDistance(loop->DistanceAtPercent(0.9) + total * 0.2), 1e-12);
    EXPECT_LT(loop->Travel(0.9, total * 0.2), 0.9);  // went through the seam

    auto lane = Make(SplineType::PassThrough, HairpinTrackPoints(), false);
    EXPECT_DOUBLE_EQ(lane->Travel(0.5, 1e6), 1.0);
    EXPECT_DOUBLE_EQ(lane->Travel(0.5, -1e6), 0.0);
    // A metre of travel is a metre along the curve.
    const double p = lane->Travel(0.3, 1.0);
    EXPECT_NEAR(lane->CalculateLength(0.3, p), 1.0f, 1e-5f);
}

// The sample rate is only a search and summing resolution: answers do not depend on it.
TEST(SplineShape, SampleRateDoesNotChangeTheCurve) {
    auto coarse = Make(SplineType::BSpline, HairpinTrackPoints(), true, 1);
    auto fine = Make(SplineType::BSpline, HairpinTrackPoints(), true, 10);
    EXPECT_NEAR(coarse->Length(), fine->Length(), fine->Length() * 1e-6);
    EXPECT_EQ(coarse->Evaluate(0.4321).position, fine->Evaluate(0.4321).position);
    const Vec3 q(40.0f, 0.0f, 70.0f);
    EXPECT_NEAR(coarse->Project(q), fine->Project(q), 1e-7);
}

TEST(SplineShape, CopiesShareTheShapeButNotTheMarks) {
    auto s = Make(SplineType::BSpline, HairpinTrackPoints(), true);
    auto mark = s->AddTrigger(0.5, [](SplineFollower&) {});
    Spline copy = *s;
    EXPECT_EQ(copy.Evaluate(0.3).position, s->Evaluate(0.3).position);
    EXPECT_TRUE(copy.IsClosed());
    EXPECT_EQ(copy.Triggers(), nullptr);
    ASSERT_NE(s->Triggers(), nullptr);
    EXPECT_EQ(s->Triggers()->Count(), 1u);
    mark.Dispose();
    EXPECT_EQ(s->Triggers()->Count(), 0u);
}

// A spline that has answered every kind of query and is then reshaped answers exactly as one built
// fresh with its final settings: nothing measured for the old shape (the lengths, the search tree, a
// size shared by every piece) outlives it.
TEST(SplineShape, AReshapedSplineAnswersAsOneBuiltFresh) {
    struct Settings {
        SplineType type = SplineType::BSpline;
        int rate = 10;
        bool closed = true;
        std::vector<SplinePoint> points = CirclePoints(12, 30.0f);  // every point the same size
    };
    struct Edit {
        const char* name;
        void (*apply)(Spline&, Settings&);
    };
    const Edit edits[] = {
        {"a point moved",
         [](Spline& s, Settings& w) {
             w.points[3].position += Vec3(6.0f, 1.0f, -4.0f);
             s.SetPoint(3, w.points[3]);
         }},
        {"one size changed",
         [](Spline& s, Settings& w) {
             w.points[5].size = 9.0f;
             s.SetPoint(5, w.points[5]);
         }},
        {"new points",
         [](Spline& s, Settings& w) {
             w.points = HairpinTrackPoints();
             s.SetPoints(w.points);
         }},
        {"opened",
         [](Spline& s, Settings& w) {
             w.closed = false;
             s.SetClosed(false);
         }},
        {"other type",
         [](Spline& s, Settings& w) {
             w.type = SplineType::PassThrough;
             s.SetType(w.type);
         }},
        {"other rate",
         [](Spline& s, Settings& w) {
             w.rate = 3;
             s.SetSampleRate(3);
         }},
    };
    const Vec3 queries[] = {Vec3(31.0f, 0.5f, 2.0f), Vec3(-5.0f, 0.0f, 27.0f), Vec3(60.0f, 0.0f, 50.0f)};
    for (const Edit& edit : edits) {
        Settings want;
        Spline s(want.type, want.rate);
        s.SetPoints(want.points);
        s.SetClosed(want.closed);
        // Everything the spline keeps for its shape is in use before the edit.
        ASSERT_GT(s.Length(), 0.0);
        (void)s.Project(queries[0]);
        (void)s.Evaluate(0.3);
        edit.apply(s, want);

        Spline fresh(want.type, want.rate);
        fresh.SetPoints(want.points);
        fresh.SetClosed(want.closed);
        EXPECT_EQ(s.Length(), fresh.Length()) << edit.name;
        for (int k = 0; k <= 20; ++k) {
            const double p = k / 20.0 + 0.013;
            const SplineSample a = s.Evaluate(p), b = fresh.Evaluate(p);
            EXPECT_EQ(a.position, b.position) << edit.name << " p=" << p;
            EXPECT_EQ(a.size, b.size) << edit.name << " p=" << p;
            EXPECT_EQ(s.DistanceAtPercent(p), fresh.DistanceAtPercent(p)) << edit.name << " p=" << p;
        }
        for (const Vec3& q : queries) EXPECT_EQ(s.Project(q), fresh.Project(q)) << edit.name;
    }
}

// A copy answers as its original whether or not the original had measured its lengths yet, and
// measuring the copy leaves the original as it was.
TEST(SplineShape, CopiesAnswerAsTheirOriginalBeforeAndAfterMeasuring) {
    auto s = Make(SplineType::BSpline, HairpinTrackPoints(), true);
    const Spline early = *s;  // before any distance query
    const double length = s->Length();
    const Spline late = *s;
    EXPECT_EQ(early.Length(), length);
    EXPECT_EQ(late.Length(), length);
    EXPECT_EQ(early.PercentAtDistance(100.0), s->PercentAtDistance(100.0));
    EXPECT_EQ(late.DistanceAtPercent(0.37), s->DistanceAtPercent(0.37));
}
