#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/Content/ContentLoader.h"
#include "game/Racing/RacingLineManager.h"
#include "game/SaveDirFixture.h"

using engine::Spline;
using engine::SplinePoint;
using engine::Vec3;
using Racing::RacingLineManager;

namespace {

// A closed pass-through track through `points`, each `width` wide.
Spline Track(const std::vector<Vec3>& points, float width = 10.0f) {
    Spline s(engine::SplineType::PassThrough);
    std::vector<SplinePoint> pts;
    for (const Vec3& p : points) pts.emplace_back(p, width);
    s.SetPoints(pts);
    s.SetClosed(true);
    return s;
}

// A square of `side`, driven turning right (+Z, then +X, then -Z, then -X), with `perSide` evenly
// spaced points per side and a point on every corner (index 0, perSide, 2 perSide, 3 perSide).
Spline Square(float side = 40.0f, int perSide = 8) {
    std::vector<Vec3> pts;
    const Vec3 corners[4] = {{0, 0, 0}, {0, 0, side}, {side, 0, side}, {side, 0, 0}};
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < perSide; ++k)
            pts.push_back(corners[c] + (corners[(c + 1) % 4] - corners[c]) * (float(k) / float(perSide)));
    return Track(pts);
}

// An oval with a wobble, a stand-in circuit with bends of both hands.
Spline Circuit(int n = 120) {
    std::vector<Vec3> pts;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * engine::kPi * float(i) / float(n);
        const float r = 150.0f + 40.0f * std::sin(3.0f * a) + 15.0f * std::cos(7.0f * a);
        pts.emplace_back(r * std::sin(a), 0.0f, r * std::cos(a) * 0.7f);
    }
    return Track(pts, 12.0f);
}

// The sideways distance of line point i from the track's centre at control point i, in units of
// the point's size, signed towards the track's right.
float OffsetOf(const Spline& track, const Spline& line, int i) {
    const engine::SplineSample s = track.Evaluate(track.GetPointPercent(i));
    return glm::dot(line.GetPointPosition(i) - s.position, s.right) / track.GetPointSize(i);
}

}  // namespace

TEST(RacingLines, QualityIsClampedToTheLinesThatExist) {
    RacingLineManager lines;
    lines.Init(Circuit(), 20);
    const auto first = lines.GetRacingLine(1);
    const auto last = lines.GetRacingLine(20);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_NE(first, last);
    EXPECT_EQ(lines.GetRacingLine(0), first);
    EXPECT_EQ(lines.GetRacingLine(-5), first);
    EXPECT_EQ(lines.GetRacingLine(25), last);
    EXPECT_EQ(lines.GetRacingLine(10), lines.GetRacingLine(10));
    EXPECT_NE(lines.GetRacingLine(10), lines.GetRacingLine(11));
}

TEST(RacingLines, NoPassesMakeNoLines) {
    RacingLineManager lines;
    lines.Init(Circuit(), 0);
    EXPECT_EQ(lines.GetRacingLine(1), nullptr);
    // A second Init replaces what the first made.
    lines.Init(Circuit(), 3);
    EXPECT_NE(lines.GetRacingLine(3), nullptr);
    lines.Init(Circuit(), 0);
    EXPECT_EQ(lines.GetRacingLine(3), nullptr);
}

TEST(RacingLines, EachLineIsAClosedBSplineOnePointPerTrackPoint) {
    const Spline track = Circuit(90);
    RacingLineManager lines;
    lines.Init(track, 20);
    for (int q = 1; q <= 20; ++q) {
        const auto line = lines.GetRacingLine(q);
        EXPECT_EQ(line->Type(), engine::SplineType::BSpline);
        EXPECT_EQ(line->SampleRate(), 10);
        EXPECT_TRUE(line->IsClosed());
        EXPECT_EQ(line->PointCount(), 90);
        for (const SplinePoint& p : line->Points()) EXPECT_EQ(p.size, 1.0f) << "made from positions only";
    }
}

TEST(RacingLines, OffsetsStayWithinFourTenthsOfTheWidthOverAHundredPasses) {
    const Spline track = Circuit();
    RacingLineManager lines;
    lines.Init(track, 100);
    float widest = 0.0f;
    for (int q : {1, 2, 10, 50, 99, 100}) {
        const auto line = lines.GetRacingLine(q);
        for (int i = 0; i < track.PointCount(); ++i) {
            const float o = OffsetOf(track, *line, i);
            EXPECT_LE(std::fabs(o), 0.4f + 1e-4f) << "line " << q << " point " << i;
            widest = std::max(widest, std::fabs(o));
        }
    }
    for (float o : lines.FinalOffsets()) EXPECT_LE(std::fabs(o), 0.4f);
    // The relaxation does work the band: some point is pushed to its edge.
    EXPECT_GT(widest, 0.39f);
}

TEST(RacingLines, PointsOnAStraightMoveOnlyThroughTheirNeighbours) {
    // On the square every point but the corners lies on a straight between evenly spaced
    // neighbours: its own push is zero. After one pass a corner is pushed 0.1 of its width towards
    // the inside (the right, as the square turns right), its two neighbours 0.08 the other way,
    // and the rest of each straight stays on the centre line.
    const Spline track = Square(40.0f, 8);
    RacingLineManager lines;
    lines.Init(track, 1);
    const auto line = lines.GetRacingLine(1);
    const int n = track.PointCount();
    for (int i = 0; i < n; ++i) {
        const int fromCorner = std::min(i % 8, 8 - i % 8);
        const float expected = fromCorner == 0 ? 0.1f : fromCorner == 1 ? -0.08f : 0.0f;
        EXPECT_NEAR(OffsetOf(track, *line, i), expected, 1e-5f) << "point " << i;
        EXPECT_NEAR(lines.FinalOffsets()[std::size_t(i)], expected, 1e-6f) << "point " << i;
    }
}

TEST(RacingLines, SameLinesOnEveryRun) {
    const Spline track = Circuit();
    RacingLineManager a, b;
    engine::Random::InitState(1);
    a.Init(track, 20);
    engine::Random::InitState(987654321);
    b.Init(track, 20);
    for (int q = 1; q <= 20; ++q) {
        const auto& pa = a.GetRacingLine(q)->Points();
        const auto& pb = b.GetRacingLine(q)->Points();
        ASSERT_EQ(pa.size(), pb.size());
        for (std::size_t i = 0; i < pa.size(); ++i) EXPECT_EQ(pa[i].position, pb[i].position) << q << " " << i;
    }
}

TEST(RacingLines, ATrackOfFewerThanFourPointsGivesOpenLines) {
    const Spline track = Track({{0, 0, 0}, {0, 0, 50}, {40, 0, 20}});
    ASSERT_FALSE(track.IsClosed());
    RacingLineManager lines;
    lines.Init(track, 20);
    ASSERT_NE(lines.GetRacingLine(20), nullptr);
    EXPECT_FALSE(lines.GetRacingLine(20)->IsClosed());
    EXPECT_EQ(lines.GetRacingLine(20)->PointCount(), 3);
}

TEST(RacingLines, ShippedCircuitsKeepEveryLineOnTheRoad) {
    const Content::CatalogRef content = Content::ContentLoader::LoadFrom(testsupport::SourceDir() / "content");
    for (const Content::TrackRef& t : content->Tracks()) {
        const auto track = t->MakeTrackSpline();
        RacingLineManager lines;
        lines.Init(*track, 20);
        float meanAway[2] = {0.0f, 0.0f};
        for (int q : {1, 20}) {
            const auto line = lines.GetRacingLine(q);
            for (int k = 0; k < 400; ++k) {
                const Vec3 p = line->EvaluatePosition(k / 400.0);
                const engine::SplineSample c = track->Evaluate(track->Project(p));
                const float away = glm::distance(p, c.position);
                EXPECT_LE(away, 0.45f * c.size) << t->Name << " line " << q << " at " << k;
                meanAway[q == 20] += away / 400.0f;
            }
        }
        // The worked line uses more of the road than the first.
        EXPECT_GT(meanAway[1], 2.0f * meanAway[0]) << t->Name;
    }
}
