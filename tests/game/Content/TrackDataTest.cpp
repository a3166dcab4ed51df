/*
 * Checks pose and barrier arithmetic on small hand-made data, then measures the shipped circuits
 * against the layout a race needs. For each circuit the fixture looks up the track by name and
 * builds one spline for the lap and one for the pit lane. Most checks project a point onto a
 * spline, sample it there and compare the distance with half the road's width, or compare the
 * projected places to prove an order. Heights are flattened to zero where a volume's centre may
 * stand above the road.
 */
#include <gtest/gtest.h>

#include "game/Content/ContentLoader.h"
#include "game/SaveDirFixture.h"

using namespace Content;
using engine::Vec3;

TEST(TrackData, PoseForwardFollowsItsRotation) {
    // Yaw 0 looks along +Z. The quarter, negative and half turns show that the rotation and the
    // direct formula agree on more than the trivial case.
    for (float yaw : {0.0f, 90.0f, -35.0f, 180.0f}) {
        const Pose p{Vec3(0.0f), yaw};
        const Vec3 byRotation = p.Rotation() * Vec3(0, 0, 1);
        EXPECT_NEAR(glm::distance(byRotation, p.Forward()), 0.0f, 1e-5f) << yaw;
    }
    // Agreement alone would still hold if both turned the wrong way, so this pins the sign.
    const Pose right{Vec3(0.0f), 90.0f};
    EXPECT_NEAR(right.Forward().x, 1.0f, 1e-6f) << "positive yaw turns towards +X";
}

TEST(TrackData, OneBarrierBoxPerSegmentStandingOnTheGround) {
    TrackData t;
    t.BarrierHeight = 2.0f;
    t.BarrierThickness = 0.5f;
    // Three points in an open run give two boxes. The first segment runs from z 0 to 10, so its
    // centre is at z 5, raised to y 1, half the height of 2; the second heads along +X, hence yaw
    // 90.
    t.Barriers = {{{Vec3(0, 0, 0), Vec3(0, 0, 10), Vec3(10, 0, 10)}, false}};
    auto boxes = t.BarrierBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].Center, Vec3(0.0f, 1.0f, 5.0f));
    EXPECT_NEAR(boxes[0].Yaw, 0.0f, 1e-5f);
    EXPECT_NEAR(boxes[1].Yaw, 90.0f, 1e-4f);
    // Each box overlaps its neighbour by the thickness, so the corner between them has no gap.
    EXPECT_FLOAT_EQ(boxes[0].Size.z, 10.5f);
    EXPECT_FLOAT_EQ(boxes[0].Size.x, 0.5f);
    EXPECT_FLOAT_EQ(boxes[0].Size.y, 2.0f);

    // Closing the run adds the segment from the last point back to the first.
    t.Barriers[0].Closed = true;
    EXPECT_EQ(t.BarrierBoxes().size(), 3u);
}

// ---- the shipped circuits, as the race will build them ---------------------------------------

namespace {

class ShippedTrack : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        // Static, so the content is loaded once and shared by the tests that follow; they must
        // only read it.
        static const CatalogRef content = ContentLoader::LoadFrom(testsupport::SourceDir() / "content");
        data = content->FindTrack(GetParam());
        // A fatal failure in SetUp keeps the test body from running, so an unknown name never
        // reaches the null pointer.
        ASSERT_NE(data, nullptr);
        track = data->MakeTrackSpline();
        lane = data->MakePitLaneSpline();
    }
    // How far a point lies from the track's centre line, and where.
    float FromCentre(const Vec3& p, engine::SplineSample* at = nullptr) const {
        // The distance is in three dimensions, so a raised point counts its height too unless the
        // caller flattens it first.
        const engine::SplineSample s = track->Evaluate(track->Project(p));
        if (at) *at = s;
        return glm::distance(p, s.position);
    }
    TrackRef data;
    std::shared_ptr<engine::Spline> track, lane;
};

}  // namespace

TEST_P(ShippedTrack, IsAClosedLapOfRaceLength) {
    EXPECT_TRUE(track->IsClosed());
    EXPECT_GE(data->CentreLine.size(), 40u);
    EXPECT_LE(data->CentreLine.size(), 200u);
    EXPECT_GT(track->Length(), 600.0);
    EXPECT_LT(track->Length(), 2200.0);
    for (const auto& p : data->CentreLine) {
        EXPECT_GE(p.size, 10.0f);
        EXPECT_LE(p.size, 14.0f);
    }
}

TEST_P(ShippedTrack, GridStandsOnTheRoadBehindTheFinishInSlotOrder) {
    ASSERT_GE(data->Grid.size(), 10u);
    // Starting from the finish puts slot 0 behind the line; each later slot must then have a
    // smaller percent than the one before.
    double previous = data->FinishPercent;
    for (std::size_t k = 0; k < data->Grid.size(); ++k) {
        const Pose& slot = data->Grid[k];
        engine::SplineSample at;
        const float off = FromCentre(slot.Position, &at);
        // On a road 12 wide a slot must lie less than 4.5 from the centre line.
        EXPECT_LT(off, at.size / 2.0f - 1.5f) << "slot " << k << " is off the road";
        EXPECT_LT(at.percent, previous) << "slot " << k << " is not behind the slot before it";
        EXPECT_GT(at.percent, 0.0) << "the grid crosses the seam";
        // A dot product of 0.999 allows about 2.5 degrees between the car and the road.
        EXPECT_GT(glm::dot(slot.Forward(), at.forward), 0.999f) << "slot " << k << " faces off the track";
        previous = at.percent;
    }
}

TEST_P(ShippedTrack, PitLaneRunsFromBeforeTheFinishBesideTheTrackToAfterIt) {
    const engine::SplineSample entry = track->Evaluate(track->Project(data->PitEntry.Volume.Center));
    // The lane's ends are placed on the lap's spline, so they can be compared directly with the
    // finish. This order needs a lane that does not cross the lap's seam.
    const double laneStart = track->Project(lane->GetPointPosition(0));
    const double laneEnd = track->Project(lane->GetPointPosition(lane->PointCount() - 1));
    EXPECT_LT(entry.percent, laneStart) << "the pit entry must come before the lane starts";
    EXPECT_LT(laneStart, data->FinishPercent);
    EXPECT_GT(laneEnd, data->FinishPercent);
    // Both ends on the road, the middle clear of it.
    EXPECT_LT(FromCentre(lane->GetPointPosition(0)), entry.size / 2.0f);
    EXPECT_LT(FromCentre(lane->GetPointPosition(lane->PointCount() - 1)), entry.size / 2.0f);
    engine::SplineSample at;
    const float middle = FromCentre(lane->EvaluatePosition(0.5), &at);
    // With a road 12 wide, the middle of the lane must be more than 9.5 from the centre line.
    EXPECT_GT(middle, at.size / 2.0f + 3.5f);
    // The entry trigger spans the road, so every car passes through it.
    EXPECT_GE(data->PitEntry.Volume.Size.x, entry.size);
    EXPECT_LT(FromCentre(data->PitEntry.Volume.Center * Vec3(1, 0, 1)), 0.5f);
}

TEST_P(ShippedTrack, EveryBoxIsReachedInTurnAndLetsItsCarPassItsOwnTriggerOnce) {
    // Every grid slot needs a pit box of its own.
    ASSERT_EQ(data->PitBoxes.size(), data->Grid.size());
    double lastTrigger = 0.0;
    for (std::size_t k = 0; k < data->PitBoxes.size(); ++k) {
        const PitBoxData& box = data->PitBoxes[k];
        const auto path = box.MakeBoxSpline();
        const Vec3 trigger = box.Trigger.Volume.Center * Vec3(1, 0, 1);
        const double at = lane->Project(trigger);
        EXPECT_LT(glm::distance(lane->EvaluatePosition(at), trigger), 0.5f) << "box " << k << " trigger off the lane";
        // Triggers must lie strictly further along the lane from box to box, and the first beyond
        // its start.
        EXPECT_GT(at, lastTrigger) << "box " << k;
        lastTrigger = at;
        // The box spline leaves the lane where its trigger is and comes back further down, past the
        // trigger, so the car rejoining the lane does not meet its own box again.
        const Vec3 first = path->GetPointPosition(0), last = path->GetPointPosition(path->PointCount() - 1);
        EXPECT_LT(glm::distance(lane->EvaluatePosition(lane->Project(first)), first), 1.5f) << "box " << k;
        EXPECT_LT(glm::distance(lane->EvaluatePosition(lane->Project(last)), last), 1.5f) << "box " << k;
        EXPECT_GT(lane->Project(last), at + 0.02) << "box " << k;
        EXPECT_LT(glm::distance(trigger, first), 3.0f) << "box " << k;
        // The car stops on the box spline, at the stopping place, clear of the lane.
        EXPECT_EQ(path->GetPointPosition(box.StopPoint), box.Stop.Position);
        // StopPoint is an index into the box spline, and the point there must equal the stopping
        // place exactly.
        EXPECT_GT(glm::distance(lane->EvaluatePosition(lane->Project(box.Stop.Position)), box.Stop.Position), 4.5f);
    }
}

TEST_P(ShippedTrack, BarriersStayOffTheRoad) {
    const auto boxes = data->BarrierBoxes();
    // Keeps the loop below from passing on an empty or nearly empty list.
    ASSERT_GT(boxes.size(), 20u);
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const Content::Box& b = boxes[k];
        const Pose heading{Vec3(0.0f), b.Yaw};
        const Vec3 along = heading.Forward() * (b.Size.z / 2.0f);
        // Both ends, the quarter points and the centre are sampled, since a straight box beside a
        // bend can have clear ends and still cut into the road between them.
        for (float t : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
            const Vec3 p = (b.Center + along * t) * Vec3(1, 0, 1);
            engine::SplineSample at;
            const float off = FromCentre(p, &at);
            // The distance is taken from the box's middle line, so half the barrier's thickness
            // comes out of the 0.5 margin.
            EXPECT_GT(off, at.size / 2.0f + 0.5f) << "barrier box " << k << " on the road at " << at.percent;
        }
    }
}

// A circuit gets these checks only if it is listed here, under the name FindTrack knows.
INSTANTIATE_TEST_SUITE_P(Tracks, ShippedTrack,
                         ::testing::Values("saltmarsh", "ironvale", "brightwater", "copperhill", "dunmore",
                                           "kestrel", "thornwood", "pebblecove"));
