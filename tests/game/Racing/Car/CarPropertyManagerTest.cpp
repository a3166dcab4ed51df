/*
 * Checks what a car's wear, fuel, health, boost, tyres and upgrades do to its driving figures, and
 * how the car is painted. RacingCar sets up a world with one car already racing; a test then
 * changes the distance, the damage rate or the model, steps the world and reads the property
 * manager. Fuel and tyre age are worked out from the distance travelled during a racing frame, so
 * a written distance shows only after a Step. The upgrade tests also set levels in the saved
 * profile, which a guard puts back at the end of its scope.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/Game/GameCore.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarTestWorld.h"
#include "game/SaveDirFixture.h"
#include "support/Recorder.h"

using namespace cartest;
using Racing::Car::CarPropertyManager;
using Racing::Car::TyreLoc;

namespace {

// One racing car on the oval, and the handles its tests use.
struct RacingCar {
    CarTestWorld world;
    CarStateManager* car = nullptr;

    // The car gets one frame in its starting state before Start sets it racing. The driver's
    // player flag is taken from the model, so PlainCar(true) is enough to make this the player's
    // car.
    explicit RacingCar(Properties::CarRef model = PlainCar(), Properties::TyreRef tyre = PlainTyre()) {
        car = &world.AddCar(PlainDriver("ONE", model->IsPlayer), world.OnTrack(0.02), world.ForwardAt(0.02), model, tyre);
        world.Step();
        world.Start(*car);
    }
    CarPropertyManager& props() const { return *car->PropertyManager; }
    RacingState& racing() const { return *car->GetRacingState(); }
};

// A compound whose every modifier adds a constant.
Properties::TyreRef ConstantTyre(float minSpeed, float topSpeed, float acc, float brakeDistance) {
    auto t = PlainTyre();
    // With both ends equal, the modifier gives the same value for a new tyre and a worn-out one.
    // The empty-tank test needs this, as its car has gone 5000 units.
    auto set = [](Properties::CarPropertyModifier& m, float v) {
        m.MinValue = v;
        m.MaxValue = v;
    };
    set(t->MinSpeedModifier, minSpeed);
    set(t->TopSpeedModifier, topSpeed);
    set(t->AccModifier, acc);
    set(t->BrakeDistanceModifier, brakeDistance);
    return t;
}

}  // namespace

TEST(CarCondition, AnEmptyTankLeavesTheCarAtItsMinimumSpeedBoostIncluded) {
    RacingCar c(PlainCar(), ConstantTyre(1.0f, 2.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(c.props().TopSpeed(), 32.0f);
    // 100 units of fuel at 0.02 a unit last 5000 units.
    c.racing().DistanceTravelled = 5000.0f;
    c.world.Step();
    ASSERT_EQ(c.props().Fuel(), 0.0f);
    EXPECT_FLOAT_EQ(c.props().FuelPercentage.Value(), 0.0f);
    // The car's own 5 plus 1 from the compound. Without fuel the top speed drops from 32 to this
    // same 6.
    EXPECT_FLOAT_EQ(c.props().MinSpeed(), 6.0f);
    EXPECT_FLOAT_EQ(c.props().TopSpeed(), c.props().MinSpeed());

    c.props().BoostMultiplier = 1.5f;
    c.props().Boost(5.0f);
    // The boost multiplies the sum of car and compound: (5 + 1) * 1.5 = 9. Acceleration goes from
    // 10 to 15 in the same way.
    EXPECT_FLOAT_EQ(c.props().MinSpeed(), 9.0f);
    EXPECT_FLOAT_EQ(c.props().TopSpeed(), 9.0f);
    EXPECT_FLOAT_EQ(c.props().Acceleration(), 15.0f);
    EXPECT_FLOAT_EQ(c.props().BrakeDistance(), 8.0f) << "the boost leaves the brake distance alone";
}

TEST(CarCondition, FuelAndTyresFollowTheDistanceNotARunningTotal) {
    RacingCar c(PlainCar(), PlainTyre(1000.0f));
    c.racing().DistanceTravelled = 250.0f;
    c.world.Step();
    // Read again after the step, because the frame has driven the car a little beyond 250. The
    // expected values must use the distance the frame ended on.
    const float d = c.racing().DistanceTravelled;
    EXPECT_NEAR(c.props().TyreLifeTime.Value(), 1.0f - d / 1000.0f, 1e-6f);
    EXPECT_NEAR(c.props().FuelPercentage.Value(), 1.0f - d * 0.02f / 100.0f, 1e-6f);
    EXPECT_NEAR(c.props().FuelLapAmount.Value(), c.props().Fuel() / (c.racing().LineLen() * 0.02f), 1e-4f);

    // Beyond the tyre's life the age stops at the burnout distance.
    c.racing().DistanceTravelled = 1500.0f;
    c.world.Step();
    EXPECT_FLOAT_EQ(c.props().TyreAge(), 1000.0f);
    EXPECT_FLOAT_EQ(c.props().TyreLifeTime.Value(), 0.0f);

    // The distance reset of a pit exit brings new tyres and a full tank on the next racing frame.
    c.racing().ResetDistance();
    c.world.Step();
    EXPECT_GT(c.props().TyreLifeTime.Value(), 0.99f);
    EXPECT_GT(c.props().FuelPercentage.Value(), 0.999f);
}

TEST(CarCondition, NothingWearsBeforeTheStart) {
    CarTestWorld world;
    auto model = PlainCar();
    // At 50 a second, the 120 frames below, two seconds in all, would use up the full 100 health
    // if damage ran before the start.
    model->DamageOverTime = 50.0f;
    CarStateManager& car = world.AddCar(PlainDriver("ONE"), world.OnTrack(0.02), world.ForwardAt(0.02), model);
    world.Step(120);
    EXPECT_FLOAT_EQ(car.PropertyManager->HealthPercentage.Value(), 1.0f);
    EXPECT_FLOAT_EQ(car.PropertyManager->TyreLifeTime.Value(), 1.0f);
    EXPECT_FLOAT_EQ(car.PropertyManager->FuelPercentage.Value(), 1.0f);
}

// Health is set through damage over time on a frame time whose sums are exact in binary.
TEST(CarCondition, LowHealthCostsTopSpeedBelowThirtyPercent) {
    struct Case {
        float damagePerSecond;
        float health;
        float penalty;
    };
    // Each case runs for one second, so the health lost equals the damage rate. The penalty starts
    // strictly below 0.30 and grows by 10 for each whole unit of health ratio missing: at 0.29 it
    // is 0.01 * 10 = 0.1, and at 0 it is 0.30 * 10 = 3.
    const Case cases[] = {
        {70.0f, 0.30f, 0.0f},
        {50.0f, 0.50f, 0.0f},
        {71.0f, 0.29f, -0.1f},
        {100.0f, 0.0f, -3.0f},
        {400.0f, 0.0f, -3.0f},  // health never goes below 0
    };
    for (const Case& k : cases) {
        auto model = PlainCar();
        model->DamageOverTime = k.damagePerSecond;
        RacingCar c(model);
        c.world.Step(4, 0.25f);
        EXPECT_FLOAT_EQ(c.props().HealthPercentage.Value(), k.health) << k.damagePerSecond;
        EXPECT_NEAR(c.props().TopSpeed(), 30.0f + k.penalty, 1e-5f) << k.damagePerSecond;
    }
}

TEST(CarCondition, ASecondBoostEndsWhenTheFirstTimerExpires) {
    RacingCar c;
    testsupport::Recorder<bool> seen;
    auto sub = c.props().OnBoost.Subscribe(seen.Fn());
    c.props().Boost(5.0f);
    c.world.StepSeconds(2.0);
    c.props().Boost(5.0f);
    c.world.StepSeconds(2.9);
    EXPECT_TRUE(c.props().OnBoost.Value());
    c.world.StepSeconds(0.2);
    EXPECT_FALSE(c.props().OnBoost.Value()) << "the first boost's timer ends both";
    c.world.StepSeconds(3.0);
    // The first false is the value at the time of subscribing. The second Boost adds no call,
    // since the value is already true, and neither does its own timer, which would run out at 7
    // seconds, inside this last wait.
    EXPECT_EQ(seen.calls, (std::vector<bool>{false, true, false}));
}

TEST(CarCondition, ANewCompoundShowsFullLifeAtOnceAndPaintsTheTyreBands) {
    RacingCar c;
    c.racing().DistanceTravelled = 500.0f;
    c.world.Step();
    ASSERT_LT(c.props().TyreLifeTime.Value(), 0.6f);

    auto hard = PlainTyre(3000.0f, "hard");
    hard->Color = engine::Rgba(240, 240, 240);
    c.props().SetTyre(hard);
    // SetTyre puts the age back by itself, with no frame in between, while DistanceTravelled still
    // stands at 500 or a little more.
    EXPECT_EQ(c.props().TyreLifeTime.Value(), 1.0f) << "before the distance is reset";
    EXPECT_EQ(c.props().TyreAge(), 0.0f);
    for (int i = 0; i < Racing::Car::kTyreLocCount; ++i) {
        engine::MeshRenderer* wheel = c.props().TyreMesh[TyreLoc(i)].get();
        ASSERT_NE(wheel, nullptr);
        EXPECT_EQ(wheel->SharedMaterial(1)->color, hard->Color) << Racing::Car::ToString(TyreLoc(i));
    }
}

TEST(CarCondition, RepairAndRefuelAnimateBackToFull) {
    auto model = PlainCar();
    model->DamageOverTime = 0.0f;
    RacingCar c(model);
    c.props().Crash();
    c.racing().DistanceTravelled = 2500.0f;
    c.world.Step();
    // The crash took 30 of 100 health. The tank is near half, as 2500 * 0.02 uses 50 of its 100
    // units.
    ASSERT_FLOAT_EQ(c.props().HealthPercentage.Value(), 0.7f);
    ASSERT_LT(c.props().FuelPercentage.Value(), 0.6f);

    // The pit box services a car that is not racing; the frame update would overwrite the tank.
    c.car->SetPitStop(PlainTyre(), true);
    c.car->OnTriggerEnter(*c.world.track->PitEntry->GetComponent<engine::Collider>());
    ASSERT_FALSE(c.car->IsRacing());
    c.props().Repair(2.0f);
    c.props().Refuel();
    c.world.StepSeconds(1.0);
    EXPECT_GT(c.props().HealthPercentage.Value(), 0.7f);
    EXPECT_LT(c.props().HealthPercentage.Value(), 1.0f);
    c.world.StepSeconds(1.1);
    EXPECT_FLOAT_EQ(c.props().HealthPercentage.Value(), 1.0f);
    EXPECT_FLOAT_EQ(c.props().Health(), 100.0f);
    EXPECT_FLOAT_EQ(c.props().FuelPercentage.Value(), 1.0f);
    EXPECT_NEAR(c.props().FuelLapAmount.Value(), 100.0f / (c.car->GetLineLen() * 0.02f), 1e-3f);
}

TEST(CarCondition, TheCarIsPaintedWithItsLiveryAndDriver) {
    auto livery = engine::Texture::Solid(engine::Rgba(10, 20, 30));
    CarPropertyManager::LiveryTextures = [&](const std::string& skin) {
        return skin == "livery_test" ? livery : nullptr;
    };
    auto model = PlainCar();
    model->Skin = "livery_test";
    RacingCar c(model);
    // The hook is static and its lambda holds a reference to the local texture, so it must be
    // cleared before this test returns. Doing it ahead of the first ASSERT covers an early return
    // too. The car has already been painted by now.
    CarPropertyManager::LiveryTextures = nullptr;

    engine::MeshRenderer* body = c.props().BodyMesh.get();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->SharedMaterial(0)->BaseMap(), livery);
    ASSERT_FALSE(c.props().DriverMesh.empty());
    EXPECT_EQ(c.props().DriverMesh[0]->SharedMaterial(0)->color, c.props().Driver->Material.BaseColor);

    // Another car keeps its own body material: painting one car does not paint them all.
    CarStateManager& other = c.world.AddCar(PlainDriver("TWO"), c.world.OnTrack(0.5));
    EXPECT_NE(other.PropertyManager->BodyMesh->SharedMaterial(0)->BaseMap(), livery);
}

// The upgrade levels come from the saved profile, which outlives the scene of a test: every test sets
// them back to 0 while its scene still runs (the guard is made after the car, so it goes first).
class CarUpgrades : public testsupport::SaveDirTest {
protected:
    struct LevelsGuard {
        ~LevelsGuard() {
            if (!GameCore::HasProfile()) return;
            ::Profile& p = GameCore::Profile();
            for (auto* level : {&p.EngineLevel, &p.GearboxLevel, &p.WingLevel, &p.DurabilityLevel}) level->SetValue(0);
        }
    };
    // The result must be kept in a variable: a discarded guard is destroyed at once and sets the
    // levels back to 0 before the test has read a figure.
    [[nodiscard]] LevelsGuard SetLevels(engine::Scene& scene, int engineLvl, int gearbox, int wing, int durability) {
        scene.CreateGameObject("Game").AddComponent<GameCore>();
        ::Profile& p = GameCore::Profile();
        p.EngineLevel.SetValue(engineLvl);
        p.GearboxLevel.SetValue(gearbox);
        p.WingLevel.SetValue(wing);
        p.DurabilityLevel.SetValue(durability);
        return {};
    }
};

TEST_F(CarUpgrades, OnlyThePlayersCarGainsFromTheUpgradesButDurabilityHelpsEveryCar) {
    struct Case {
        bool player;
        float minSpeed, topSpeed, acc, brakeDistance;
    };
    // Engine 2, gearbox 3, wing 4, durability 1.
    const Case cases[] = {
        {true, 5.0f + 1.0f, 30.0f + 2.0f, 10.0f + 3.0f, 8.0f - 2.0f},
        {false, 5.0f, 30.0f, 10.0f, 8.0f},
    };
    for (const Case& k : cases) {
        auto model = PlainCar(k.player);
        model->DamageOverTime = 10.0f;
        RacingCar c(model);
        auto guard = SetLevels(c.world.scene, 2, 3, 4, 1);
        // The figures are read with no Step after SetLevels, so they must follow the levels at the
        // time of the call. An engine level is worth 0.5 minimum and 1 top speed, a gearbox level
        // 1 acceleration, a wing level 0.5 less brake distance.
        EXPECT_FLOAT_EQ(c.props().MinSpeed(), k.minSpeed) << k.player;
        EXPECT_FLOAT_EQ(c.props().TopSpeed(), k.topSpeed) << k.player;
        EXPECT_FLOAT_EQ(c.props().Acceleration(), k.acc) << k.player;
        EXPECT_FLOAT_EQ(c.props().BrakeDistance(), k.brakeDistance) << k.player;
        c.world.Step(4, 0.25f);
        EXPECT_FLOAT_EQ(c.props().Health(), 95.0f) << "damage over time halved for every car: " << k.player;
    }
}

TEST_F(CarUpgrades, DurabilityFiveCutsDamageToASixthAndACrashToFive) {
    struct Case {
        int durability;
        float healthAfterASecond;
        float healthAfterACrash;
    };
    // The results fit damage divided by 1 + level. At level 5 a second costs 12 / 6 = 2 and a
    // crash 30 / 6 = 5, so 100 goes to 98 and then 93; at level 0 the full 12 and 30 are lost.
    const Case cases[] = {{0, 88.0f, 58.0f}, {5, 98.0f, 93.0f}};
    for (const Case& k : cases) {
        auto model = PlainCar(false);
        model->DamageOverTime = 12.0f;
        RacingCar c(model);
        auto guard = SetLevels(c.world.scene, 0, 0, 0, k.durability);
        c.world.Step(4, 0.25f);
        EXPECT_FLOAT_EQ(c.props().Health(), k.healthAfterASecond) << k.durability;
        c.props().Crash();
        EXPECT_FLOAT_EQ(c.props().Health(), k.healthAfterACrash) << k.durability;
    }
}

TEST_F(CarUpgrades, TheWingNeverPushesTheBrakeDistanceBelowZero) {
    auto model = PlainCar(true);
    model->BrakeDistance = 1.0f;
    RacingCar c(model);
    auto guard = SetLevels(c.world.scene, 0, 0, 5, 0);
    // Five wing levels take off 2.5, which would leave 1 - 2.5 = -1.5 without the floor at 0.
    EXPECT_EQ(c.props().BrakeDistance(), 0.0f);
}

// A hand-edited save may hold any level; the figures only know 0 .. 5.
TEST_F(CarUpgrades, LevelsOutsideWhatTheGarageSellsAreHeldToIt) {
    auto model = PlainCar(true);
    model->DamageOverTime = 12.0f;
    RacingCar c(model);
    // Engine 9 counts as 5, giving 30 + 5 = 35, and gearbox -3 counts as 0. Durability -1 is the
    // risky one: a divisor of 1 + level would be 0, so the level has to be raised to 0 before the
    // division.
    auto guard = SetLevels(c.world.scene, 9, -3, 0, -1);
    EXPECT_FLOAT_EQ(c.props().TopSpeed(), 35.0f);
    EXPECT_FLOAT_EQ(c.props().Acceleration(), 10.0f);
    c.world.Step(4, 0.25f);
    EXPECT_FLOAT_EQ(c.props().Health(), 88.0f) << "a negative durability neither heals nor divides by zero";
    c.props().Crash();
    EXPECT_FLOAT_EQ(c.props().Health(), 58.0f);
}
