/*
 * Checks what a car shows and sounds like: damage smoke, boost flame, engine clips and skid marks.
 * Each test builds a small world, adds a car and steps once so that its components have run, then
 * changes the car's state and looks at the effect. The flame and the smoke are checked right after
 * the call that changes them, while the engine clip is read after a further step. The engine tests
 * steer the acceleration through the model's curve and the car's speed, since the clip depends on
 * its sign.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "game/Racing/Car/CarSoundManager.h"
#include "game/Racing/Car/CarTestWorld.h"
#include "game/Racing/Car/SmokeController.h"

using namespace cartest;

namespace {

// Looks the source up anew on each call. The test with the hidden car calls it while the car is
// inactive, so the search has to find the sound manager then too.
engine::AudioSource& EngineSource(CarStateManager& car) {
    return *car.GetComponentInChildren<Racing::Car::CarSoundManager>(true)->_source.get();
}

}  // namespace

TEST(CarEffects, DamageSmokeRisesBelowThirtyPercentHealth) {
    struct Case {
        float health, rate;
    };
    // The rate grows by 20 for each whole unit of health below 0.3: 0.25 gives 0.05 * 20 = 1 and 0
    // gives 0.3 * 20 = 6. At 0.3 itself there is no smoke yet.
    const Case cases[] = {{1.0f, 0.0f}, {0.3f, 0.0f}, {0.25f, 1.0f}, {0.0f, 6.0f}};
    for (const Case& k : cases) EXPECT_NEAR(Racing::Car::SmokeController::RateFor(k.health), k.rate, 1e-5f) << k.health;

    CarTestWorld world;
    CarStateManager& car = world.AddCar(PlainDriver("ONE"), Side(-20.0f), SideForward(-20.0f));
    world.Step();
    auto* smoke = car.GetComponentInChildren<Racing::Car::SmokeController>()->GetComponent<engine::ParticleSystem>();
    EXPECT_EQ(smoke->rateOverTimeMultiplier, 0.0f);
    for (int i = 0; i < 3; ++i) car.PropertyManager->Crash();  // 10 % left
    // With a tenth of the health left the rate is (0.3 - 0.1) * 20 = 4. It is read without a step,
    // so the crash itself must update the smoke.
    EXPECT_NEAR(smoke->rateOverTimeMultiplier, 4.0f, 1e-4f);
    EXPECT_TRUE(smoke->IsPlaying());
}

TEST(CarEffects, TheBoostFlameShowsExactlyWhileABoostRuns) {
    CarTestWorld world;
    CarStateManager& car = world.AddCar(PlainDriver("ONE"), Side(-20.0f), SideForward(-20.0f));
    engine::GameObject* flame = car.gameObject().FindChild("Boost");
    ASSERT_NE(flame, nullptr);
    EXPECT_TRUE(flame->ActiveSelf()) << "shown in the template so that it runs at all";
    world.Step();
    EXPECT_FALSE(flame->ActiveSelf()) << "hidden by its first run";
    car.PropertyManager->Boost(1.0f);
    EXPECT_TRUE(flame->ActiveSelf());
    // Slightly longer than the boost of one second, so the end does not hang on the rounding of a
    // single frame.
    world.StepSeconds(1.05);
    EXPECT_FALSE(flame->ActiveSelf());
}

TEST(CarEffects, TheEngineSoundFollowsWhatTheCarDoes) {
    CarTestWorld world;
    auto model = PlainCar();
    // The curve crosses zero at 0.95, halfway between full braking at 0.9 and full acceleration at
    // 1.0, so one model can give both signs.
    model->AccCurve = engine::Curve::Linear(0.9f, -1.0f, 1.0f, 1.0f);
    CarStateManager& car = world.AddCar(PlainDriver("ONE"), Side(-40.0f), SideForward(-40.0f), model);
    auto* sounds = car.GetComponentInChildren<Racing::Car::CarSoundManager>();
    world.Step();
    EXPECT_EQ(EngineSource(car).Clip(), sounds->_idle) << "on the grid";
    // The pitch is checked as a range, as no single value is required of it.
    EXPECT_GE(EngineSource(car).Pitch(), 0.9f);
    EXPECT_LE(EngineSource(car).Pitch(), 1.1f);
    world.Start(car);
    world.Step();
    ASSERT_GT(car.GetAcc(), 0.0f);
    EXPECT_EQ(EngineSource(car).Clip(), sounds->_speedUp);

    // Into the bend at speed: braking.
    car.transform().SetPosition(Side(65.0f));
    // Position and heading are changed together, so the car still points along the track at its
    // new place.
    car.transform().SetRotation(engine::LookRotation(SideForward(65.0f)));
    CarTestWorld::Racing(car).SetSpeed(25.0f);
    world.Step();
    ASSERT_LT(car.GetAcc(), 0.0f);
    EXPECT_EQ(EngineSource(car).Clip(), sounds->_slowDown);

    car.Spin();
    world.Step();
    EXPECT_EQ(EngineSource(car).Clip(), sounds->_idle) << "spinning";
    // Waits for the spin to end by itself; the limit of 600 frames keeps the test from running on
    // if it never does.
    for (int frame = 0; frame < 600 && !car.IsRacing(); ++frame) world.Step();
    ASSERT_TRUE(car.IsRacing()) << "the spin is over";
    world.Step();
    // Where and how fast the car comes out of the spin is left open, so either driving clip will
    // do.
    EXPECT_TRUE(EngineSource(car).Clip() == sounds->_speedUp || EngineSource(car).Clip() == sounds->_slowDown)
        << "back to the driving clips after the spin";
    EXPECT_TRUE(EngineSource(car).IsClipPlaying());
}

// With an acceleration of exactly 0 the clip that plays goes on, whichever it is.
TEST(CarEffects, ACarCoastingAtZeroAccelerationKeepsItsEngineClip) {
    CarTestWorld world;
    auto model = PlainCar();
    CarStateManager& car = world.AddCar(PlainDriver("ONE"), Side(-40.0f), SideForward(-40.0f), model);
    world.Step();  // idling on the grid
    world.Start(car);
    struct Leg {
        float acc;  // the acceleration curve's constant value: the factor of the car's acceleration
        const char* clip;
    };
    // The order matters: each leg at 0 follows a different clip, first idle, then speeding up,
    // then slowing down. A fixed clip for zero acceleration would fail at least one of them.
    const Leg legs[] = {{0.0f, "engine_idle"},
                        {1.0f, "engine_speed_up"},
                        {0.0f, "engine_speed_up"},
                        {-1.0f, "engine_slow_down"},
                        {0.0f, "engine_slow_down"}};
    for (const Leg& leg : legs) {
        // The car reads its curve from this shared model, so the new value applies from the next
        // step.
        model->AccCurve = engine::Curve::Constant(-1.0f, 1.0f, leg.acc);
        // Fast enough that braking is braking, not the creep below the minimum speed.
        CarTestWorld::Racing(car).SetSpeed(20.0f);
        world.Step(3);
        ASSERT_EQ(car.GetAcc(), leg.acc * model->Acceleration);
        ASSERT_TRUE(EngineSource(car).Clip());
        EXPECT_EQ(EngineSource(car).Clip()->Name(), leg.clip) << "at acceleration " << car.GetAcc();
    }
}

// The template's engine source plays whenever it is enabled: a car hidden before the start (or in
// the middle of a race) is heard again once it is shown.
TEST(CarEffects, AHiddenCarShownAgainIsHeardAgain) {
    CarTestWorld world;
    CarStateManager& car = world.AddCar(PlainDriver("ONE"), Side(-40.0f), SideForward(-40.0f));
    world.Step();
    ASSERT_TRUE(EngineSource(car).IsClipPlaying());
    // Hiding the car silences its engine source, and showing it again must start the clip without
    // further help.
    car.gameObject().SetActive(false);
    world.Step();
    EXPECT_FALSE(EngineSource(car).IsPlaying());
    car.gameObject().SetActive(true);
    world.Step();
    EXPECT_TRUE(EngineSource(car).IsClipPlaying());
}

TEST(CarEffects, SkidMarksLayStripsThatDoNotBridgeTheGaps) {
    CarTestWorld world;
    CarStateManager& car = world.AddCar(PlainDriver("ONE"), Side(-40.0f), SideForward(-40.0f));
    world.Step();
    engine::TrailRenderer& trail = *CarTestWorld::Racing(car)._tireMarks[0].get();
    // Each move below is 0.5, well above this distance, so the trail lays a point on each one.
    trail.minVertexDistance = 0.1f;
    trail.SetEmitting(true);
    for (int i = 0; i < 5; ++i) {
        car.transform().Translate(Vec3(0.0f, 0.0f, 0.5f));
        world.Step();
    }
    trail.SetEmitting(false);
    // The jump of 5 happens with the trail off; the point after it must open a new strip instead
    // of being joined to the old one.
    car.transform().Translate(Vec3(0.0f, 0.0f, 5.0f));
    world.Step();
    trail.SetEmitting(true);
    car.transform().Translate(Vec3(0.0f, 0.0f, 0.5f));
    world.Step();
    int strips = 0;
    for (const auto& p : trail.Points()) strips += p.startsStrip ? 1 : 0;
    // Five moves give five points and the move after the gap one more. The first and the sixth
    // start a strip, which makes two.
    EXPECT_EQ(trail.Points().size(), 6u);
    EXPECT_EQ(strips, 2);
    trail.SetEmitting(false);
    // Waits a little beyond the trail's own lifetime with no new points laid, so the newest mark
    // has run out as well.
    world.StepSeconds(trail.time + 0.1);
    EXPECT_TRUE(trail.Points().empty()) << "the marks fade";
}
