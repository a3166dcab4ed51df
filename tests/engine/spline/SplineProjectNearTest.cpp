// Projection from a hint: whatever the hint, the answer is Project's own, to the bit, also where the
// stretches around the hint hold a nearer-looking point than the true answer or two points are
// exactly as near.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>

#include "SplineFixtures.h"
#include "engine/spline/Spline.h"

using namespace engine;
using namespace splinetest;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A small generator of its own, so that every platform draws the same points.
class Draw {
public:
    explicit Draw(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    // In [0, 1).
    double Unit() {
        state_ = state_ * 1664525u + 1013904223u;
        return double(state_ >> 8) / double(1u << 24);
    }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    uint32_t state_;
};

// A closed line of 200 points, about 1 km across, as the racing lines are: a tree several levels
// deep, unlike the small fixtures.
std::vector<SplinePoint> RacingLinePoints() {
    std::vector<SplinePoint> pts;
    for (int i = 0; i < 200; ++i) {
        const double a = 2.0 * std::numbers::pi * i / 200;
        const double r = 400.0 + 150.0 * std::sin(3.0 * a) + 60.0 * std::sin(7.0 * a + 1.0);
        pts.emplace_back(Vec3(float(r * std::cos(a)), float(3.0 * std::sin(5.0 * a)), float(r * std::sin(a))));
    }
    return pts;
}

// A figure of eight that crosses itself at the origin.
std::vector<SplinePoint> FigureEightPoints() {
    std::vector<SplinePoint> pts;
    for (int i = 0; i < 40; ++i) {
        const double t = 2.0 * std::numbers::pi * i / 40;
        pts.emplace_back(Vec3(float(50.0 * std::sin(t)), 0.0f, float(50.0 * std::sin(t) * std::cos(t))));
    }
    return pts;
}

// An open spiral whose turns pass 8 units apart: a point between two turns is near both.
std::vector<SplinePoint> SpiralPoints() {
    std::vector<SplinePoint> pts;
    for (int i = 0; i < 60; ++i) {
        const double a = 0.35 * i, r = 10.0 + 8.0 * a / (2.0 * std::numbers::pi);
        pts.emplace_back(Vec3(float(r * std::cos(a)), 0.0f, float(r * std::sin(a))));
    }
    return pts;
}

// Two loops, each from the origin through `perLoop` points on whole units and back, the list
// started at point `start`.
std::vector<SplinePoint> FigureEightThroughOrigin(int perLoop, int start) {
    std::vector<SplinePoint> pts;
    for (int loop = 0; loop < 2; ++loop) {
        pts.emplace_back(Vec3(0.0f));
        for (int k = 1; k <= perLoop; ++k) {
            const double a = std::numbers::pi * loop + (k - 0.5 * (perLoop + 1)) * 1.2 / perLoop;
            const double r = 20.0 * std::sin(std::numbers::pi * k / (perLoop + 1));
            pts.emplace_back(Vec3(float(std::round(r * std::cos(a))), 0.0f, float(std::round(r * std::sin(a)))));
        }
    }
    std::rotate(pts.begin(), pts.begin() + start, pts.end());
    return pts;
}

struct Shape {
    std::string name;
    std::shared_ptr<Spline> spline;
};

std::vector<Shape> Shapes() {
    std::vector<Shape> shapes = {
        {"racing line", Make(SplineType::BSpline, RacingLinePoints(), true)},
        {"hairpin b-spline", Make(SplineType::BSpline, HairpinTrackPoints(), true)},
        {"hairpin pass-through", Make(SplineType::PassThrough, HairpinTrackPoints(), true)},
        {"open hairpin lane", Make(SplineType::PassThrough, HairpinTrackPoints(), false)},
        {"open hairpin b-spline", Make(SplineType::BSpline, HairpinTrackPoints(), false)},
        {"hairpin at rate 1", Make(SplineType::BSpline, HairpinTrackPoints(), true, 1)},
        {"figure eight", Make(SplineType::BSpline, FigureEightPoints(), true, 3)},
        {"open spiral", Make(SplineType::PassThrough, SpiralPoints(), false)},
        {"circle", Make(SplineType::BSpline, CirclePoints(16, 40.0f), true)},
    };
    // Few points at low rates: a tree of a single group, or of a few partly filled ones.
    for (int count : {2, 3, 5, 7})
        for (int rate : {1, 3})
            for (bool closed : {false, true}) {
                auto pts = HairpinTrackPoints();
                pts.resize(size_t(count));
                shapes.push_back({"points=" + std::to_string(count) + " rate=" + std::to_string(rate) +
                                      (closed ? " closed" : " open"),
                                  Make(SplineType::BSpline, pts, closed, rate)});
            }
    return shapes;
}

// Counts the hints for which ProjectNear differs from Project, keeping the first for the message.
class Mismatches {
public:
    void Check(const Spline& s, const Vec3& q, double hint, const std::string& what) {
        const double want = s.Project(q), got = s.ProjectNear(q, hint);
        if (got == want) return;
        if (count_++ == 0) {
            std::ostringstream out;
            out.precision(17);
            out << what << ": point (" << q.x << ", " << q.y << ", " << q.z << ") hint " << hint << " gave " << got
                << ", Project " << want;
            first_ = out.str();
        }
    }
    void Expect() const { EXPECT_EQ(count_, 0) << "first: " << first_; }

private:
    int count_ = 0;
    std::string first_;
};

}  // namespace

// Points beside every part of each shape, on it, between its legs and far from it, each from hints
// at its answer, a little before and after, where the point was made, at random, half a lap away,
// and outside 0 .. 1.
TEST(SplineProjectNear, GivesProjectsAnswerFromAnyHint) {
    for (const Shape& shape : Shapes()) {
        const Spline& s = *shape.spline;
        Mismatches mismatches;
        Draw draw(7);
        for (int k = 0; k < 300; ++k) {
            const double p = draw.Unit();
            const SplineSample at = s.Evaluate(p);
            Vec3 q = at.position + at.right * float(draw.Range(-20.0, 20.0)) + at.up * float(draw.Range(-2.0, 2.0));
            if (k % 10 == 0) q = at.position;
            if (k % 10 == 1) q = Vec3(float(draw.Range(-700, 700)), float(draw.Range(-30, 30)), float(draw.Range(-700, 700)));
            const double answer = s.Project(q);
            for (double hint : {answer, answer + 0.004, answer - 0.004, answer + 0.03, p, draw.Unit(), answer + 0.5,
                                -0.25, 1.75, 1.0, 0.0, 3e9})
                mismatches.Check(s, q, hint, shape.name);
        }
        mismatches.Expect();
    }
}

// How the game uses it: a car driving round, half a unit a frame and weaving across the line,
// projects each frame with its last answer as the hint; forwards and backwards.
TEST(SplineProjectNear, FollowsACarRoundTheTrack) {
    for (const Shape& shape : Shapes()) {
        const Spline& s = *shape.spline;
        const double length = s.Length();
        if (length < 1.0) continue;
        for (double direction : {1.0, -1.0}) {
            Mismatches mismatches;
            double last = 0.0;
            const int frames = std::min(int(length / 0.5), 8000);
            for (int i = 0; i < frames; ++i) {
                const double travelled = direction * 0.5 * i;
                const SplineSample at = s.Evaluate(s.PercentAtDistance(travelled));
                const Vec3 q = at.position + at.right * float(9.0 * std::sin(travelled / 23.0)) + at.up * 0.5f;
                mismatches.Check(s, q, last, shape.name + (direction > 0 ? " forwards" : " backwards"));
                last = s.Project(q);
            }
            mismatches.Expect();
        }
    }
}

// Between the hairpin's legs (6 units apart), with the hint on the leg that is not the nearer: the
// stretches at the hint hold a point of the curve that is nearly as near, and the nearer leg still
// wins.
TEST(SplineProjectNear, AHintOnTheFartherLegOfAHairpinStillFindsTheNearer) {
    for (SplineType type : {SplineType::BSpline, SplineType::PassThrough}) {
        auto s = Make(type, HairpinTrackPoints(), true);
        const double inLeg = s->GetPointPercent(8), outLeg = s->GetPointPercent(12);
        const Vec3 a = s->Evaluate(inLeg).position, b = s->Evaluate(outLeg).position;
        for (float t : {0.3f, 0.45f, 0.49f, 0.51f, 0.55f, 0.7f}) {
            const Vec3 q = glm::mix(a, b, t);
            const double want = s->Project(q);
            EXPECT_LT(std::abs(want - (t < 0.5f ? inLeg : outLeg)), 0.02) << t;
            for (double hint : {inLeg, outLeg, inLeg - 0.01, outLeg + 0.01})
                EXPECT_EQ(s->ProjectNear(q, hint), want) << "t=" << t << " hint=" << hint;
        }
    }
}

// Points exactly as near to two or four places of the curve: the centre of shapes that turn into
// themselves exactly (a quarter or half turn maps each piece onto another, parameter for
// parameter), points on their axes, a point where the curve crosses itself, and points on the curve
// at the end two stretches share. The answer is Project's from every hint.
TEST(SplineProjectNear, ExactTiesGoAsProjectDecides) {
    const std::vector<SplinePoint> square = {Vec3(10, 0, 10), Vec3(-10, 0, 10), Vec3(-10, 0, -10), Vec3(10, 0, -10)};
    const std::vector<SplinePoint> rounded = {Vec3(10, 0, 3),  Vec3(3, 0, 10),  Vec3(-3, 0, 10), Vec3(-10, 0, 3),
                                              Vec3(-10, 0, -3), Vec3(-3, 0, -10), Vec3(3, 0, -10), Vec3(10, 0, -3)};
    const std::vector<SplinePoint> oblong = {Vec3(20, 0, 5), Vec3(-20, 0, 5), Vec3(-20, 0, -5), Vec3(20, 0, -5)};
    Mismatches mismatches;
    for (const auto* pts : {&square, &rounded, &oblong})
        for (SplineType type : {SplineType::BSpline, SplineType::PassThrough})
            for (int rate : {1, 4, 10}) {
                auto s = Make(type, *pts, true, rate);
                for (const Vec3& q : {Vec3(0, 0, 0), Vec3(0, 3, 0), Vec3(0, -5, 0), Vec3(2, 0, 2), Vec3(-4, 0, 0)})
                    for (int h = 0; h < 40; ++h) mismatches.Check(*s, q, h / 40.0, "symmetric shape");
            }
    // Pass-through figures of eight through the origin twice, of few points, from every starting
    // point: a point there is on the curve at two percents, in any order the searches take them.
    for (int perLoop : {2, 3, 4})
        for (int rate : {1, 2, 3, 10})
            for (int start = 0; start <= 2 * perLoop + 1; ++start) {
                auto s = Make(SplineType::PassThrough, FigureEightThroughOrigin(perLoop, start), true, rate);
                for (const Vec3& q : {Vec3(0, 0, 0), Vec3(0, 1, 0)})
                    for (int h = 0; h < 32; ++h) mismatches.Check(*s, q, h / 32.0, "crossing");
            }
    // A pass-through curve is exactly on its points, where one stretch ends and the next begins.
    for (bool closed : {true, false}) {
        auto s = Make(SplineType::PassThrough, HairpinTrackPoints(), closed);
        for (int i = 0; i < s->PointCount(); ++i) {
            const Vec3 q = s->GetPointPosition(i);
            const double at = s->GetPointPercent(i);
            for (double hint : {at, at - 0.001, at + 0.001, at + 0.3}) mismatches.Check(*s, q, hint, "on a point");
        }
    }
    mismatches.Expect();
}

// A hint that is not finite is no hint, and a point that is not finite, an empty spline or a single
// point answer as Project does.
TEST(SplineProjectNear, DegenerateInputsAnswerAsProject) {
    auto s = Make(SplineType::BSpline, HairpinTrackPoints(), true);
    const Vec3 q(61.0f, 0.0f, 55.0f);
    for (double hint : {kNaN, kInf, -kInf}) EXPECT_EQ(s->ProjectNear(q, hint), s->Project(q)) << hint;

    const float fNaN = std::numeric_limits<float>::quiet_NaN(), fInf = std::numeric_limits<float>::infinity();
    for (const Vec3& bad : {Vec3(fNaN, 0.0f, 0.0f), Vec3(0.0f, fInf, 0.0f), Vec3(-fInf, 0.0f, fInf)})
        EXPECT_EQ(s->ProjectNear(bad, 0.3), s->Project(bad));

    Spline empty;
    EXPECT_EQ(empty.ProjectNear(q, 0.5), 0.0);
    for (bool closed : {false, true}) {
        auto single = Make(SplineType::PassThrough, {SplinePoint(Vec3(1, 2, 3))}, closed);
        EXPECT_EQ(single->ProjectNear(q, 0.7), single->Project(q));
    }
}
