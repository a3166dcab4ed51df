/*
 * Moves cars around a closed spline and reads what CarRaceInfo makes of it. A world holds the
 * scene, the track and a finish positioner; moving a car means setting its position at a track
 * percent and stepping one frame, so the tracker learns of the move from that frame. The lap tests
 * bind a car with Init and then look at its lap count and lap share. The ranking tests leave the
 * cars unbound and write those values by hand, so the comparison is tested apart from the
 * tracking.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePositioner.h"
#include "game/Game/CarRaceInfo.h"

namespace {

// A round track of 40 points with the finish line at `finish`, and lap trackers moved along it.
struct Lapping {
    // Declared first, so it is destroyed after the track pointer; it owns the finish object and
    // the cars whose references the tests hold.
    engine::Scene scene;
    std::shared_ptr<engine::Spline> track = std::make_shared<engine::Spline>(engine::SplineType::PassThrough);
    engine::SplinePositioner* finish = nullptr;

    // The default puts the line at 0.5, half a lap from the seam where the percent jumps from 1
    // back to 0, so crossing the line and crossing the seam can be tested apart.
    explicit Lapping(double finishPercent = 0.5) {
        std::vector<engine::SplinePoint> points;
        // Neighbouring points are 9 degrees apart, and i = 10 gives (100, 0, 0). The loop stops
        // before i = 40, which would repeat point 0; closing the spline joins the ends instead.
        for (int i = 0; i < 40; ++i) {
            const float a = 2.0f * engine::kPi * float(i) / 40.0f;
            points.emplace_back(engine::Vec3(100.0f * std::sin(a), 0.0f, 100.0f * std::cos(a)), 10.0f);
        }
        track->SetPoints(points);
        track->SetClosed(true);
        finish = &scene.CreateGameObject("Finish").AddComponent<engine::SplinePositioner>();
        finish->SetSpline(track);
        finish->SetPercent(finishPercent);
    }
    // The car is placed and stepped before Init, so Init finds it at `percent` and the way there
    // from the origin cannot count as a crossing. With `bind` false the tracker has no track or
    // finish line.
    CarRaceInfo& Car(double percent, bool bind = true) {
        auto& info = scene.CreateGameObject("Car").AddComponent<CarRaceInfo>();
        MoveTo(info, percent);
        if (bind) info.Init(track, engine::Ptr<engine::SplinePositioner>(finish));
        return info;
    }
    // The car jumps to its new place, so the tracker sees two positions one frame apart and
    // nothing between them.
    void MoveTo(CarRaceInfo& info, double percent) {
        info.transform().SetPosition(track->EvaluatePosition(percent));
        scene.Step(1.0f / 60.0f);
    }
};

}  // namespace

TEST(LapCounting, OnlyAForwardCrossingAwayFromTheSeamCountsALap) {
    struct Case {
        double from, to;
        int laps;
    };
    const Case cases[] = {
        {0.49, 0.51, 1},  // over the line
        {0.51, 0.49, 0},  // backwards over it
        {0.99, 0.01, 0},  // over the seam
        {0.30, 0.45, 0},
    };
    for (const Case& k : cases) {
        // A new world for each case keeps one case's lap from being added to the next.
        Lapping world(0.5);
        CarRaceInfo& car = world.Car(k.from);
        world.MoveTo(car, k.to);
        EXPECT_EQ(car.Lap.Value(), k.laps) << k.from << " -> " << k.to;
    }
}

// A backward crossing takes no lap away: 0.52 makes the count 1, going back to 0.48 leaves it
// there, and 0.52 again makes it 2.
TEST(LapCounting, BackingOverTheLineAndCrossingAgainCountsTwice) {
    Lapping world(0.5);
    CarRaceInfo& car = world.Car(0.48);
    for (double p : {0.52, 0.48, 0.52}) world.MoveTo(car, p);
    EXPECT_EQ(car.Lap.Value(), 2);
}

TEST(LapCounting, LapPercentIsTheShareOfTheLapSinceTheLine) {
    struct Case {
        double at, lapPercent;
    };
    // The share is the percent minus 0.5, plus 1 when that is negative: 0.25 gives -0.25, so 0.75.
    const Case cases[] = {{0.75, 0.25}, {0.25, 0.75}, {0.51, 0.01}, {0.49, 0.99}};
    for (const Case& k : cases) {
        Lapping world(0.5);
        CarRaceInfo& car = world.Car(k.at);
        // The step inside Car ran before Init, so this repeated move supplies the first frame in
        // which the bound tracker can work out its share.
        world.MoveTo(car, k.at);
        EXPECT_NEAR(car.LapPercent, k.lapPercent, 1e-4) << k.at;
    }
}

TEST(LapCounting, NothingIsCountedBeforeTheStart) {
    Lapping world(0.5);
    CarRaceInfo& car = world.Car(0.45, false);
    for (double p : {0.55, 0.45, 0.55}) world.MoveTo(car, p);
    EXPECT_EQ(car.Lap.Value(), 0);
    EXPECT_EQ(car.LapPercent, 0.0);
    EXPECT_EQ(car.Placement.Value(), 0);
    // Init takes the car's percent as the last one: a car bound past the line has not crossed it.
    car.Init(world.track, engine::Ptr<engine::SplinePositioner>(world.finish));
    world.MoveTo(car, 0.6);
    EXPECT_EQ(car.Lap.Value(), 0);
}

TEST(LapCounting, TheFinishLineIsReadAtEveryUse) {
    Lapping world(0.5);
    CarRaceInfo& car = world.Car(0.55);
    // The car at 0.55 is past the line Init was given but short of the moved one. Reaching 0.65
    // counts a lap if 0.6 is used; a remembered 0.5 would give 0.
    world.finish->SetPercent(0.6);
    world.MoveTo(car, 0.65);
    EXPECT_EQ(car.Lap.Value(), 1);
}

TEST(Standings, CompareToRanksByLapsThenByLapShare) {
    Lapping world;
    CarRaceInfo& a = world.Car(0.1, false);
    CarRaceInfo& b = world.Car(0.1, false);
    struct Case {
        int lapA;
        double shareA;
        int lapB;
        double shareB;
        int sign;
    };
    const Case cases[] = {
        {2, 0.1, 1, 0.9, 1}, {1, 0.9, 2, 0.1, -1}, {1, 0.6, 1, 0.4, 1}, {1, 0.4, 1, 0.6, -1}, {1, 0.5, 1, 0.5, 0},
    };
    // The table fixes just the sign of the result, not its size; the checks after the loop do ask
    // for exactly 1.
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (const Case& k : cases) {
        a.Lap.SetValue(k.lapA);
        a.LapPercent = k.shareA;
        b.Lap.SetValue(k.lapB);
        b.LapPercent = k.shareB;
        EXPECT_EQ(sign(a.CompareTo(&b)), k.sign) << k.lapA << "/" << k.shareA << " vs " << k.lapB << "/" << k.shareB;
    }
    EXPECT_EQ(a.CompareTo(static_cast<const CarRaceInfo*>(nullptr)), 1);
    a.Finished.SetValue(true);
    // b still holds lap 1 from the last case, so a would lose on laps if Finished were not looked
    // at first.
    a.Lap.SetValue(0);
    EXPECT_EQ(a.CompareTo(&b), 1) << "a finished car compares ahead";
}

TEST(Standings, ComparingWithSomethingElseIsRefused) {
    Lapping world;
    CarRaceInfo& a = world.Car(0.1, false);
    const engine::Object* notACar = &world.scene.CreateGameObject("Other");
    try {
        a.CompareTo(notACar);
        // Reached if nothing is thrown. An exception of another type passes the handler and fails
        // the test too.
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Object is not a CarRaceInfo");
    }
    // Through the base pointer the call takes the overload that must find out the type first, and
    // a car then ties with itself.
    const engine::Object* same = &a;
    EXPECT_EQ(a.CompareTo(same), 0);
    EXPECT_EQ(a.CompareTo(static_cast<const engine::Object*>(nullptr)), 1);
}
