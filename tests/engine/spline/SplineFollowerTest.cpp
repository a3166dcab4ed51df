// SplineFollower and SplinePositioner, driven by stepping frames.
#include "engine/spline/SplineFollower.h"

#include <gtest/gtest.h>

#include "SplineFixtures.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplinePositioner.h"
#include "support/Recorder.h"

using namespace engine;
using namespace splinetest;
using testsupport::Recorder;

namespace {

constexpr float kDt = 0.02f;

// A straight lane of 100 units along +Z.
std::shared_ptr<Spline> Lane() {
    return Make(SplineType::PassThrough, {SplinePoint(Vec3(0, 0, 0)), SplinePoint(Vec3(0, 0, 100))}, false);
}

class FollowerTest : public testing::Test {
protected:
    Scene scene;
    GameObject& car = scene.CreateGameObject("car");
    SplineFollower& follower = car.AddComponent<SplineFollower>();
    Recorder<double> ends;
    Subscription endSub = follower.OnEndReached().Subscribe(ends.Fn());

    void Use(std::shared_ptr<Spline> s, float speed, double percent = 0.0) {
        follower.SetSpline(std::move(s));
        follower.SetFollowSpeed(speed);
        follower.SetPercent(percent);
        follower.RebuildImmediate();
    }
};

}  // namespace

TEST_F(FollowerTest, MovesAtItsSpeedInWorldUnitsAndTurnsAlongTheSpline) {
    auto loop = Make(SplineType::BSpline, HairpinTrackPoints(), true);
    Use(loop, 12.0f, 0.1);
    const double start = loop->DistanceAtPercent(0.1);
    scene.StepFrames(50, kDt);  // one second
    EXPECT_NEAR(loop->DistanceAtPercent(follower.Percent()) - start, 12.0, 1e-3);
    const SplineSample at = loop->Evaluate(follower.Percent());
    EXPECT_NEAR(glm::distance(car.transform().Position(), at.position), 0.0f, 1e-4f);
    EXPECT_LT(AngleBetween(car.transform().Rotation(), LookRotation(at.forward, at.up)), 0.01f);
    EXPECT_TRUE(follower.IsFollowing());
}

TEST_F(FollowerTest, OffsetIsSidewaysAndUpFromTheSample) {
    Use(Lane(), 0.0f, 0.25);
    follower.SetOffset(Vec2(1.0f, 0.5f));
    scene.Step(kDt);
    // Along +Z the right is +X.
    EXPECT_NEAR(glm::distance(car.transform().Position(), Vec3(1.0f, 0.5f, 25.0f)), 0.0f, 1e-4f);
}

// Jumps wait for the next frame or an explicit rebuild; a disabled, stopped or frozen follower stays.
TEST_F(FollowerTest, OnlyMovesWhenEnabledFollowingAndTimeRuns) {
    Use(Lane(), 10.0f, 0.5);
    EXPECT_NEAR(car.transform().Position().z, 50.0f, 1e-4f);
    follower.SetPercent(0.1);
    EXPECT_NEAR(car.transform().Position().z, 50.0f, 1e-4f);  // not yet
    follower.RebuildImmediate();
    EXPECT_NEAR(car.transform().Position().z, 10.0f, 1e-4f);

    follower.SetEnabled(false);
    scene.StepFrames(10, kDt);
    EXPECT_DOUBLE_EQ(follower.Percent(), 0.1);
    EXPECT_FALSE(follower.IsFollowing());

    follower.SetEnabled(true);
    follower.SetFollow(false);
    car.transform().SetPosition(Vec3(5, 5, 5));
    scene.StepFrames(10, kDt);
    EXPECT_DOUBLE_EQ(follower.Percent(), 0.1);
    EXPECT_NEAR(car.transform().Position().z, 10.0f, 1e-4f);  // held on the spline
    EXPECT_FALSE(follower.IsFollowing());

    follower.SetFollow(true);
    Time::SetTimeScale(0.0f);
    scene.StepFrames(10, kDt);
    EXPECT_DOUBLE_EQ(follower.Percent(), 0.1);
    Time::SetTimeScale(1.0f);
    scene.StepFrames(10, kDt);
    EXPECT_NEAR(follower.Percent(), 0.12, 1e-9);
}

// The end of an open spline is raised once per arrival, with the end's percent.
TEST_F(FollowerTest, EndReachedOncePerArrival) {
    Use(Lane(), 50.0f, 0.9);
    scene.StepFrames(5, kDt);  // 5 units: not there yet
    EXPECT_EQ(ends.Count(), 0u);
    scene.StepFrames(20, kDt);
    ASSERT_EQ(ends.Count(), 1u);
    EXPECT_DOUBLE_EQ(ends.calls[0], 1.0);
    EXPECT_DOUBLE_EQ(follower.Percent(), 1.0);
    EXPECT_NEAR(car.transform().Position().z, 100.0f, 1e-4f);

    // Back on the lane: a second arrival.
    follower.SetPercent(0.95);
    scene.StepFrames(20, kDt);
    EXPECT_EQ(ends.Count(), 2u);

    // Set on the end itself and driven on: that is an arrival too, once.
    follower.SetPercent(1.0);
    scene.StepFrames(3, kDt);
    EXPECT_EQ(ends.Count(), 3u);

    // Backwards, the start is the end.
    follower.SetFollowSpeed(-50.0f);
    scene.StepFrames(120, kDt);
    ASSERT_EQ(ends.Count(), 4u);
    EXPECT_DOUBLE_EQ(ends.calls[3], 0.0);
}

// Round a closed spline the follower keeps going, and every pass over the seam is an arrival.
TEST_F(FollowerTest, LoopsRoundAClosedSpline) {
    auto loop = Make(SplineType::BSpline, CirclePoints(8, 10.0f), true);
    const double lap = loop->Length();
    Use(loop, float(lap / 2.0), 0.9);  // half a lap a second
    scene.StepFrames(50, kDt);
    EXPECT_EQ(ends.Count(), 1u);
    EXPECT_NEAR(follower.Percent(), loop->Travel(0.9, lap / 2.0), 1e-6);
    scene.StepFrames(100, kDt);
    EXPECT_EQ(ends.Count(), 2u);
}

// A handler added while the event is being raised waits for the next raising; one ended during it is
// not called after it.
TEST_F(FollowerTest, HandlersChangedDuringTheEventTakeEffectAfterIt) {
    Use(Lane(), 100.0f, 0.9);
    Recorder<double> late;
    Subscription lateSub, selfSub;
    bool removedCalled = false;
    Subscription removed;
    selfSub = follower.OnEndReached().Subscribe([&](const double&) {
        lateSub = follower.OnEndReached().Subscribe(late.Fn());
        removed.Dispose();
        selfSub.Dispose();
    });
    removed = follower.OnEndReached().Subscribe([&](const double&) { removedCalled = true; });
    scene.StepFrames(10, kDt);
    EXPECT_EQ(ends.Count(), 1u);
    EXPECT_EQ(late.Count(), 0u);
    EXPECT_FALSE(removedCalled);

    follower.SetPercent(0.9);
    scene.StepFrames(10, kDt);
    EXPECT_EQ(ends.Count(), 2u);
    EXPECT_EQ(late.Count(), 1u);
}

// The pit hand-over: an end handler that moves the follower onto another spline at a projected
// percent and listens for that spline's end.
TEST_F(FollowerTest, EndHandlerCanHandTheFollowerToAnotherSpline) {
    auto box =
        Make(SplineType::PassThrough,
             {SplinePoint(Vec3(0, 0, 0)), SplinePoint(Vec3(5, 0, 5)), SplinePoint(Vec3(0, 0, 10))}, false);
    auto lane = Lane();
    Use(box, 20.0f, 0.0);
    Recorder<double> laneEnd;
    Subscription boxSub, laneSub;
    boxSub = follower.OnEndReached().Subscribe([&](const double&) {
        follower.SetSpline(lane);
        follower.SetPercent(lane->Project(car.transform().Position()));
        follower.RebuildImmediate();
        laneSub = follower.OnEndReached().Subscribe(laneEnd.Fn());
        boxSub.Dispose();
    });
    scene.StepFrames(60, kDt);  // 24 units: off the box, 10 units down the lane
    EXPECT_EQ(follower.GetSpline(), lane);
    EXPECT_EQ(laneEnd.Count(), 0u);
    EXPECT_GT(follower.Percent(), 0.1);
    scene.StepFrames(300, kDt);
    EXPECT_EQ(laneEnd.Count(), 1u);
}

// Marks on the spline are passed in order by motion, not by jumps.
TEST_F(FollowerTest, MarksAreCalledWhenPassed) {
    auto lane = Lane();
    std::vector<double> passed;
    auto a = lane->AddTrigger(0.3, [&](SplineFollower&) { passed.push_back(0.3); });
    auto b = lane->AddTrigger(0.2, [&](SplineFollower&) { passed.push_back(0.2); });
    auto c = lane->AddTrigger(1.0, [&](SplineFollower& f) {
        passed.push_back(1.0);
        EXPECT_EQ(&f, &follower);
    });
    Use(lane, 100.0f, 0.0);
    scene.Step(0.35f);
    EXPECT_EQ(passed, (std::vector<double>{0.2, 0.3}));
    follower.SetPercent(0.1);  // a jump back passes nothing
    EXPECT_EQ(passed.size(), 2u);
    scene.Step(0.15f);  // 0.1 .. 0.25
    scene.Step(1.0f);   // to the end
    EXPECT_EQ(passed, (std::vector<double>{0.2, 0.3, 0.2, 0.3, 1.0}));
    EXPECT_EQ(ends.Count(), 1u);

    // Backwards, in reverse order.
    passed.clear();
    follower.SetFollowSpeed(-100.0f);
    scene.Step(0.85f);
    EXPECT_EQ(passed, (std::vector<double>{0.3, 0.2}));
}

// A mark that stops the car and moves it elsewhere ends the frame's events: they belonged to the old
// route.
TEST_F(FollowerTest, MarkThatJumpsTheFollowerCancelsTheRestOfTheFrame) {
    auto lane = Lane();
    std::vector<double> passed;
    auto stop = lane->AddTrigger(0.5, [&](SplineFollower& f) {
        passed.push_back(0.5);
        f.SetPercent(0.0);
    });
    auto later = lane->AddTrigger(0.8, [&](SplineFollower&) { passed.push_back(0.8); });
    Use(lane, 200.0f, 0.4);
    scene.Step(1.0f);  // would pass 0.5, 0.8 and the end
    EXPECT_EQ(passed, (std::vector<double>{0.5}));
    EXPECT_EQ(ends.Count(), 0u);
    EXPECT_DOUBLE_EQ(follower.Percent(), 0.0);
}

TEST_F(FollowerTest, ClosedSplineMarksArePassedThroughTheSeam) {
    auto loop = Make(SplineType::BSpline, CirclePoints(8, 10.0f), true);
    std::vector<double> passed;
    auto m0 = loop->AddTrigger(0.0, [&](SplineFollower&) { passed.push_back(0.0); });
    auto m1 = loop->AddTrigger(0.95, [&](SplineFollower&) { passed.push_back(0.95); });
    auto m2 = loop->AddTrigger(0.05, [&](SplineFollower&) { passed.push_back(0.05); });
    Use(loop, float(loop->Length() * 0.2), 0.9);
    scene.Step(1.0f);  // 0.9 .. 0.1 through the seam
    EXPECT_EQ(passed, (std::vector<double>{0.95, 0.0, 0.05}));
    EXPECT_EQ(ends.Count(), 1u);
}

TEST(SplinePositioner, HoldsItsObjectAtTheMarkedPercent) {
    Scene scene;
    auto& finish = scene.CreateGameObject("finish").AddComponent<SplinePositioner>();
    auto loop = Make(SplineType::PassThrough, HairpinTrackPoints(), true);
    finish.SetPercent(1.25);  // no spline yet: clamped
    EXPECT_DOUBLE_EQ(finish.Percent(), 1.0);
    finish.SetSpline(loop);
    EXPECT_DOUBLE_EQ(finish.Percent(), 0.0);  // the seam of a closed spline reads as 0
    finish.SetPercent(1.25);
    EXPECT_DOUBLE_EQ(finish.Percent(), 0.25);
    const SplineSample at = loop->Evaluate(0.25);
    EXPECT_NEAR(glm::distance(finish.transform().Position(), at.position), 0.0f, 1e-4f);
    finish.SetOffset(Vec2(-2.0f, 0.0f));
    EXPECT_NEAR(glm::distance(finish.transform().Position(), at.position - 2.0f * at.right), 0.0f, 1e-4f);
    EXPECT_LT(AngleBetween(finish.transform().Rotation(), at.Rotation()), 0.01f);
    scene.StepFrames(3, kDt);
    EXPECT_DOUBLE_EQ(finish.Percent(), 0.25);
}
