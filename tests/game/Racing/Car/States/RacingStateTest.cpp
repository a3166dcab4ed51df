/*
 * Checks how a racing car picks its acceleration, speed, heading and line on the oval of the test
 * world. Most tests build a OneCar, set a speed or position by hand, call one stage of the racing
 * state directly and read the result, so a single rule is tested at a time. Others step the whole
 * world, to cover the stages working together. A world step also drives a car that has been
 * started, so tests that need exact gaps put it back in place before they measure.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/render/TrailRenderer.h"
#include "game/Racing/Car/CarTestWorld.h"
#include "game/Racing/Car/DriveMath.h"

using namespace cartest;
using Racing::Car::SignedAngle;

namespace {

const Vec3 kUp(0.0f, 1.0f, 0.0f);

// A car model that brakes as soon as the road ahead turns by more than about 14 degrees.
Properties::CarRef BrakingCar() {
    // PlainCar builds a new model on each call, so changing the curve here reaches no other car.
    // The line passes 0 at a cosine of 0.985, about 10 degrees, and arrives at full braking at
    // 0.97, about 14 degrees.
    auto c = PlainCar();
    c->AccCurve = engine::Curve::Linear(0.97f, -1.0f, 1.0f, 1.0f);
    return c;
}

// A world with one car already in its racing state. The car lives in the world's scene, so the
// pointer is good for as long as this struct is.
struct OneCar {
    CarTestWorld world;
    CarStateManager* car = nullptr;

    // The world steps once before the race starts, so the car is still exactly at `position` when
    // the constructor returns. The default model and tyre are made anew for each call and are not
    // shared between cars.
    OneCar(Vec3 position, Vec3 forward, Properties::CarRef model = PlainCar(), int brakePoints = 4,
           Properties::TyreRef tyre = PlainTyre()) {
        Scenes::CarTemplateSettings settings;
        settings.BrakePointCount = brakePoints;
        car = &world.AddCar(PlainDriver("ONE"), position, forward, model, tyre, settings);
        world.Step();
        world.Start(*car);
    }
    RacingState& racing() const { return *car->GetRacingState(); }
};

// Where the first side starts to bend in earnest, and a point on its straight part.
const float kBendAhead = 55.0f;
// Far enough round that BrakingCar asks for its full braking here.
const float kInTheBend = 65.0f;
const Vec3 kStraightPart(0.0f, 0.0f, -40.0f);

}  // namespace

// The limit falls between one and two brake points: two must already be enough to see a bend, so
// directions and brake points are not counted one for one.
TEST(Driving, FewerThanThreeLookAheadDirectionsSeeNoBend) {
    struct Case {
        int brakePoints;
        bool seesTheBend;
    };
    const Case cases[] = {{0, false}, {1, false}, {2, true}, {4, true}};
    for (const Case& k : cases) {
        OneCar c(Side(kBendAhead), SideForward(kBendAhead), PlainCar(), k.brakePoints);
        // Well above the minimum speed of 5, so the creeping rule cannot be what sets the
        // acceleration.
        c.racing().SetSpeed(20.0f);
        c.racing().HandleAcceleration();
        if (k.seesTheBend) {
            // The two limits match: with PlainCar's curve the factor is the straightness itself,
            // so 0.999 times an acceleration of 10 is 9.99.
            EXPECT_LT(c.racing().LastStraightness(), 0.999f) << k.brakePoints;
            EXPECT_LT(c.racing().GetAcc(), 9.99f) << k.brakePoints;
        } else {
            EXPECT_EQ(c.racing().LastStraightness(), 1.0f) << k.brakePoints;
            EXPECT_FLOAT_EQ(c.racing().GetAcc(), 10.0f) << "the curve's value at 1: " << k.brakePoints;
        }
    }
}

TEST(Driving, ACarBelowItsMinimumSpeedCreepsOnInsteadOfBraking) {
    struct Case {
        float speed;
        // -10 is the whole acceleration turned into braking, 1 is a tenth of it. The case at
        // exactly 5 still brakes: only speeds strictly below the minimum creep.
        float acceleration;
    };
    // Minimum speed 5, acceleration 10; the bend ahead asks for full braking.
    const Case cases[] = {{20.0f, -10.0f}, {5.0f, -10.0f}, {4.9f, 1.0f}, {0.0f, 1.0f}};
    for (const Case& k : cases) {
        OneCar c(Side(kInTheBend), SideForward(kInTheBend), BrakingCar());
        c.racing().SetSpeed(k.speed);
        c.racing().HandleAcceleration();
        EXPECT_FLOAT_EQ(c.racing().GetAcc(), k.acceleration) << k.speed;
    }
}

TEST(Driving, SpeedStaysBetweenZeroAndTopSpeed) {
    OneCar c(Side(-60.0f), SideForward(-60.0f));
    // One step at nearly full acceleration adds about 10 / 60 = 0.17, so without the cap the very
    // first frame would pass 30.
    c.racing().SetSpeed(29.99f);
    c.world.Step(30);
    EXPECT_FLOAT_EQ(c.racing().Speed(), 30.0f);
    OneCar slow(Side(kInTheBend), SideForward(kInTheBend), BrakingCar());
    // Full braking would take about 0.17 off in one step and drive the speed below zero; creeping
    // adds about 1 / 60 instead. HandleAcceleration has to come first, as it chooses the
    // acceleration that IntegrateSpeed applies.
    slow.racing().SetSpeed(0.01f);
    slow.racing().HandleAcceleration();
    slow.racing().IntegrateSpeed();
    EXPECT_GT(slow.racing().Speed(), 0.01f) << "creeping, never backwards";
}

TEST(Driving, ACarAtRestDoesNotTurnUntilItMoves) {
    // Heading 30 degrees off the line.
    const Vec3 off = engine::AngleAxis(30.0f, kUp) * Vec3(0, 0, 1);
    OneCar c(kStraightPart, off);
    const engine::Quat before = c.car->transform().Rotation();
    c.racing().SetSpeed(0.0f);
    c.racing().IntegrateSpeed();
    c.racing().Move();
    EXPECT_FLOAT_EQ(engine::AngleBetween(before, c.car->transform().Rotation()), 0.0f);
    EXPECT_EQ(c.car->transform().Position(), kStraightPart);
    // The front wheels already turn towards the line.
    EXPECT_GT(engine::AngleBetween(engine::QuatIdentity(), c.racing()._tires[0]->LocalRotation()), 0.5f);

    // The same car goes on from here. It has not turned so far, so `before` is still its heading.
    c.racing().SetSpeed(10.0f);
    c.racing().IntegrateSpeed();
    c.racing().Move();
    EXPECT_GT(engine::AngleBetween(before, c.car->transform().Rotation()), 0.5f);
}

TEST(Driving, ACarCloseBehindASlowerCarFallsTowardsItsSpeedWithinHalfTheFrontRange) {
    // The follower at 20 has a front range of 2 + 20 / 5 = 6: half of it is 3. Its front rays start
    // 1.85 ahead of its centre; the leader's tail is 1.8 behind its own.
    struct Case {
        float rayDistance;
        float speedAfter;
    };
    // The share of the speed difference taken is 0.5 - distance / 6: a third at 1.0, giving 16.67,
    // and 0.05 at 2.7, giving 19.5. It shrinks to nothing at 3, so the speed does not jump at the
    // edge of the zone.
    const Case cases[] = {
        {1.0f, 20.0f + (10.0f - 20.0f) * (1.0f - 1.0f / 6.0f - 0.5f)},
        {2.7f, 20.0f + (10.0f - 20.0f) * (1.0f - 2.7f / 6.0f - 0.5f)},
        {3.3f, 20.0f},  // within range but beyond half of it
        {7.0f, 20.0f},  // out of range
    };
    for (const Case& k : cases) {
        OneCar c(kStraightPart, Vec3(0, 0, 1));
        // Centre to centre: the follower's ray offset, the wanted gap and the leader's tail, so
        // 4.65 for a gap of 1.
        const Vec3 leaderAt = kStraightPart + Vec3(0.0f, 0.0f, 1.85f + k.rayDistance + 1.8f);
        CarStateManager& leader = c.world.AddCar(PlainDriver("LEAD"), leaderAt);
        c.world.Step();
        // The step has driven the follower, which is already racing; without this the gap would no
        // longer be the one in the table. The leader is never started.
        c.car->transform().SetPosition(kStraightPart);
        c.racing().SetSpeed(20.0f);
        CarTestWorld::Racing(leader).SetSpeed(10.0f);
        // Steering changes the speed by itself: it is read straight afterwards, with no
        // IntegrateSpeed between.
        c.racing().HandleSteering(Vec3(0, 0, 1));
        EXPECT_NEAR(c.racing().Speed(), k.speedAfter, 1e-3f) << k.rayDistance;
        // At 3.3 the leader is seen although it costs no speed, so sight and slowing have separate
        // limits.
        EXPECT_EQ(c.racing().LastSight().FrontCar, k.rayDistance < 6.0f) << k.rayDistance;
    }
}

TEST(Driving, AFasterCarAheadDoesNotSpeedTheFollowerUp) {
    OneCar c(kStraightPart, Vec3(0, 0, 1));
    // The gap is 4.6 - 1.85 - 1.8 = 0.95, well inside half the front range of 2 + 12 / 5 = 4.4.
    // The slowing formula applied blindly would lift the speed from 12 to about 15.7.
    CarStateManager& leader = c.world.AddCar(PlainDriver("LEAD"), kStraightPart + Vec3(0.0f, 0.0f, 4.6f));
    c.world.Step();
    c.car->transform().SetPosition(kStraightPart);
    c.racing().SetSpeed(12.0f);
    CarTestWorld::Racing(leader).SetSpeed(25.0f);
    c.racing().HandleSteering(Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(c.racing().Speed(), 12.0f);
}

TEST(Driving, ADodgeIsLimitedToFortyFiveDegrees) {
    struct Case {
        float wallX;     // a wall just beside the car, on one side
        float expectedAngle;
    };
    // A push straight away from a wall is 90 degrees off the heading: it is cut to 45.
    const Case cases[] = {{-1.3f, 45.0f}, {1.3f, -45.0f}};
    for (const Case& k : cases) {
        OneCar c(kStraightPart, Vec3(0, 0, 1));
        // Half the wall's thickness is added away from the car, so its near face lies exactly at
        // wallX: for -1.3 the centre is at -1.55.
        c.world.AddWall(kStraightPart + Vec3(k.wallX + (k.wallX < 0 ? -0.25f : 0.25f), 0.5f, 0.0f),
                        Vec3(0.5f, 1.0f, 6.0f));
        c.world.Step();
        c.car->transform().SetPosition(kStraightPart);
        c.car->transform().SetRotation(engine::QuatIdentity());
        const Vec3 avoid = c.racing().HandleSteering(Vec3(0, 0, 1));
        // Positive angles turn towards +X, the car's right, so a wall on the left gives +45.
        const Vec3 expected = glm::normalize(Vec3(0, 0, 1) + (k.expectedAngle > 0 ? 1.0f : -1.0f) * Vec3(1, 0, 0));
        EXPECT_NEAR(glm::distance(avoid, expected), 0.0f, 1e-5f) << k.wallX;
        EXPECT_NEAR(SignedAngle(Vec3(0, 0, 1), avoid), k.expectedAngle, 1e-3f) << k.wallX;
    }
}

// A car ahead is dodged by the direction towards where the front rays meet it, mirrored about that
// car's own right: v - 2 (v . r) r. The leader stands turned, so its right is not the follower's.
TEST(Driving, ACarAheadIsDodgedByMirroringAboutItsOwnRight) {
    // One dodge for each yaw, compared at the end. For a hit straight ahead and a yaw of 30, r is
    // (0.87, 0, -0.5) and the mirrored direction (0.87, 0, 0.5), 60 degrees to the right; a yaw of
    // -30 gives the same to the left. Both are then cut to 45.
    std::vector<Vec3> dodges;
    for (float yaw : {30.0f, -30.0f}) {
        OneCar c(kStraightPart, Vec3(0, 0, 1));
        const Vec3 leaderAt = kStraightPart + Vec3(0.4f, 0.0f, 1.85f + 1.0f + 1.8f);
        const Vec3 leaderForward(std::sin(yaw * engine::kDeg2Rad), 0.0f, std::cos(yaw * engine::kDeg2Rad));
        CarStateManager& leader = c.world.AddCar(PlainDriver("LEAD"), leaderAt, leaderForward);
        c.world.Step();
        c.car->transform().SetPosition(kStraightPart);
        c.car->transform().SetRotation(engine::QuatIdentity());
        // Equal speeds keep the slowing rule out of this test, and 10 fixes the ray length used
        // below.
        c.racing().SetSpeed(10.0f);
        CarTestWorld::Racing(leader).SetSpeed(10.0f);

        // Where the front rays meet the leader: the nearest hit within 2 + 10 / 5 units.
        engine::RaycastHit nearest;
        bool any = false;
        for (const auto& ray : c.racing()._frontRays) {
            engine::RaycastHit hit;
            if (engine::Physics::Raycast(ray->Position(), ray->Forward(), 4.0f, c.racing().CollisionMask,
                                         hit) &&
                (!any || hit.distance < nearest.distance)) {
                nearest = hit;
                any = true;
            }
        }
        // Without a hit the expected direction would be worked out from an empty result.
        ASSERT_TRUE(any) << yaw;
        // Taken from the car's centre to the hit point, not along the ray, which starts ahead of
        // the centre.
        const Vec3 v = glm::normalize(nearest.point - kStraightPart);
        const Vec3 r = leader.transform().Right();
        Vec3 expected = glm::normalize(v - 2.0f * glm::dot(v, r) * r);
        const float a = SignedAngle(Vec3(0, 0, 1), expected);
        // The same limit of 45 degrees as for walls, applied after mirroring.
        if (a > 45.0f) expected = glm::normalize(Vec3(1, 0, 1));
        if (a < -45.0f) expected = glm::normalize(Vec3(-1, 0, 1));

        const Vec3 avoid = c.racing().HandleSteering(Vec3(0, 0, 1));
        EXPECT_TRUE(c.racing().LastSight().FrontCar) << yaw;
        EXPECT_NEAR(glm::distance(avoid, expected), 0.0f, 1e-4f)
            << "yaw " << yaw << ": avoid (" << avoid.x << ", " << avoid.z << "), expected (" << expected.x
            << ", " << expected.z << ")";
        dodges.push_back(avoid);
    }
    EXPECT_GT(glm::distance(dodges[0], dodges[1]), 0.05f) << "the leader's own right decides the dodge";
}

TEST(Driving, NothingSeenLeavesTheCourseAlone) {
    OneCar c(kStraightPart, Vec3(0, 0, 1));
    // About 11 degrees off the heading, so handing back the heading instead of the given course
    // would fail. The comparison is exact: the course must come back untouched.
    const Vec3 dir = glm::normalize(Vec3(0.2f, 0.0f, 1.0f));
    EXPECT_EQ(c.racing().HandleSteering(dir), dir);
    EXPECT_FALSE(c.racing().LastSight().Avoiding);
}

TEST(Driving, AWallAheadIsGlancedOffByItsReflection) {
    OneCar c(kStraightPart, Vec3(0, 0, 1));
    // A wall across the road ahead, turned 30 degrees: the heading reflected off it points away.
    c.world.AddWall(kStraightPart + Vec3(0.0f, 0.5f, 3.5f), Vec3(10.0f, 1.0f, 0.5f), 30.0f);
    c.world.Step();
    c.car->transform().SetPosition(kStraightPart);
    c.car->transform().SetRotation(engine::QuatIdentity());
    // The front range is then 4. Straight ahead the wall is about 1.36 from the start of the rays,
    // near enough that a slower car there would cost speed.
    c.racing().SetSpeed(10.0f);
    const Vec3 avoid = c.racing().HandleSteering(Vec3(0, 0, 1));
    EXPECT_TRUE(c.racing().LastSight().FrontWall);
    // The near face looks along (-0.5, 0, -0.87), which turns the heading (0, 0, 1) into (-0.87,
    // 0, -0.5). Only the size of the angle is checked, not the side.
    EXPECT_NEAR(std::abs(SignedAngle(Vec3(0, 0, 1), avoid)), 45.0f, 1e-3f) << "a reflection 120 degrees off is cut";
    EXPECT_FLOAT_EQ(c.racing().Speed(), 10.0f) << "a wall takes no speed off";
}

TEST(Driving, TheAimPointWrapsPastTheLinesStart) {
    OneCar c(Vec3(0.0f), Vec3(0, 0, 1));
    const engine::Spline& line = *c.racing().Line();
    // The two points are 0.01 of the line apart across its seam: 0.995 + 0.01 is 1.005, which must
    // wrap to 0.005.
    const Vec3 at = line.EvaluatePosition(0.995);
    const Vec3 aim = line.EvaluatePosition(0.005);
    ASSERT_LT(glm::distance(at, aim), 30.0f) << "both sides of the seam lie close together";
    c.car->transform().SetPosition(at);
    c.car->transform().SetRotation(engine::LookRotation(aim - at));
    // The aim is counted from where the car projects onto the line, so a projection to the other
    // side of the seam would spoil the setup.
    ASSERT_NEAR(line.Project(at), 0.995, 1e-4);
    c.racing().SetSpeed(10.0f);
    c.racing().Move();
    // Already heading for the aim point, the car keeps its heading and its wheels stay straight.
    EXPECT_NEAR(SignedAngle(glm::normalize(aim - at), c.car->transform().Forward()), 0.0f, 0.05f);
    EXPECT_LT(engine::AngleBetween(engine::QuatIdentity(), c.racing()._tires[0]->LocalRotation()), 0.05f);
}

TEST(Driving, TheLineFollowsTheTyres) {
    struct Case {
        float distance;  // of a burnout distance of 1000
        int quality;
        int line;
    };
    // The quality is the tyre life times 20, truncated: any wear at all leaves the best line.
    const Case cases[] = {{0.0f, 20, 20}, {0.5f, 19, 19}, {495.0f, 10, 10}, {445.0f, 11, 11}, {955.0f, 0, 1},
                          {1200.0f, 0, 1}};
    for (const Case& k : cases) {
        OneCar c(kStraightPart, Vec3(0, 0, 1), PlainCar(), 4, PlainTyre(1000.0f));
        // A distance written into the field takes effect in the next step; the case of 0 checks
        // the line chosen at the start. One step adds at most 30 / 60 = 0.5, too little to reach
        // the next change of quality, which for 495 comes just after 500.
        if (k.distance > 0.0f) {
            c.racing().DistanceTravelled = k.distance;
            c.world.Step();
        }
        EXPECT_EQ(c.racing().LineQuality, k.quality) << k.distance;
        EXPECT_EQ(c.racing().Line().get(), c.world.lines->GetRacingLine(k.line).get()) << k.distance;
        EXPECT_FLOAT_EQ(c.racing().LineLen(), float(c.world.lines->GetRacingLine(k.line)->Length()));
    }
}

TEST(Driving, NewTyresInThePitLaneSelectTheBestLineAgain) {
    OneCar c(kStraightPart, Vec3(0, 0, 1), PlainCar(), 4, PlainTyre(1000.0f));
    // A tyre life of 0.105 times 20 is 2.1, so quality 2.
    c.racing().DistanceTravelled = 895.0f;
    c.world.Step();
    ASSERT_EQ(c.racing().LineQuality, 2);
    c.car->SetPitStop(PlainTyre(), false);
    // The trigger is reported by hand, so the car need not drive to the pit entry.
    c.car->OnTriggerEnter(*c.world.track->PitEntry->GetComponent<engine::Collider>());
    ASSERT_TRUE(c.car->IsInPitLane());
    // No step follows: the new line must be chosen during this call, not in a later frame of the
    // racing state.
    c.car->PropertyManager->SetTyre(PlainTyre());
    EXPECT_EQ(c.racing().LineQuality, 20) << "the selection follows the tyres in every state";
    EXPECT_EQ(c.racing().Line().get(), c.world.lines->GetRacingLine(20).get());
}

TEST(Driving, SkidMarksAreLaidWhileBrakingAndNeverOutsideTheRacingState) {
    OneCar c(Side(kInTheBend), SideForward(kInTheBend), BrakingCar());
    // With no trails at all, `emitting` would find "all" true and "any" false and fail with a
    // misleading message.
    ASSERT_FALSE(c.racing()._tireMarks.empty());
    auto emitting = [&] {
        bool all = true, any = false;
        for (auto& m : c.racing()._tireMarks) {
            all = all && m->Emitting();
            any = any || m->Emitting();
        }
        EXPECT_EQ(all, any) << "the trails switch together";
        return any;
    };
    EXPECT_FALSE(emitting()) << "off on entry";
    c.racing().SetSpeed(20.0f);
    c.racing().HandleAcceleration();
    EXPECT_TRUE(emitting());
    // Spinning takes the car out of its racing state; the state object remains and can still be
    // read.
    c.car->Spin();
    EXPECT_FALSE(emitting()) << "off on exit";
    for (auto& t : c.racing()._tires) EXPECT_EQ(t->LocalRotation(), engine::QuatIdentity()) << "wheels straight";
}

TEST(Driving, ACarAloneLapsTheOvalOnTheRoadAndCountsItsDistance) {
    auto model = PlainCar();
    // This curve passes 0 at a cosine of 0.9, about 26 degrees, so the car brakes later than
    // BrakingCar does.
    model->AccCurve = engine::Curve::Linear(0.8f, -1.0f, 1.0f, 1.0f);
    OneCar c(Side(-20.0f), SideForward(-20.0f), model);
    const engine::Spline& road = *c.world.track->Track;
    Vec3 last = c.car->transform().Position();
    double driven = 0.0;
    float worst = 0.0f;
    for (int i = 0; i < 60 * 30; ++i) {
        c.world.Step();
        const Vec3 p = c.car->transform().Position();
        driven += glm::distance(p, last);
        last = p;
        const engine::SplineSample s = road.Evaluate(road.Project(p));
        // The distance to the side of the centre line, on either side; the largest one of the
        // whole drive is kept.
        worst = std::max(worst, std::abs(glm::dot(p - s.position, s.right)));
        ASSERT_LE(c.racing().Speed(), c.car->PropertyManager->TopSpeed() + 1e-4f);
    }
    EXPECT_LT(worst, kWidth * 0.5f) << "never off the road";
    // The car's own count must agree with the summed straight moves between frames.
    EXPECT_NEAR(c.racing().DistanceTravelled, float(driven), 0.5f);
    EXPECT_GT(driven, 0.75 * road.Length()) << "it drives on, braking for the bends";
    // The car starts short of the finish, which lies at 0.1 of the track, so three quarters of a
    // lap takes it across.
    EXPECT_GT(c.car->RaceInfo->Lap.Value(), 0);
}
