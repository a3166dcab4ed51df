// The opponents' strategy: the starting compound, and when a stop is asked for with which compound
// and whether the car is repaired.
#include "game/Racing/AIBrain.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/Racing/RaceFixtures.h"

namespace {

using Racing::Car::PitStatus;

// Puts one car with an AIBrain into a scene. The tests then set tyre life and health by hand and
// read the car's answer at once, without stepping the scene.
class Opponent : public ::testing::Test {
protected:
    // Must run before car or Props is used, since the pointer is set while the template is built.
    // The list of compounds is moved into the brain, so the template serves for a single
    // Instantiate. The one frame afterwards lets the brain make its first choice.
    void Build(std::vector<Properties::TyreRef> available) {
        engine::Template t{"Opponent", [&](engine::Scene& s) -> engine::GameObject& {
                               engine::GameObject& holder = s.CreateGameObject("Holder");
                               car = &racetest::StillCar(s, racetest::Driver("OPP"), racetest::CarModel(), start,
                                                         &holder);
                               car->gameObject().AddComponent<Racing::AIBrain>().AvailableTyres = std::move(available);
                               return holder;
                           }};
        scene.Instantiate(t);
        scene.StepFrames(1);
    }
    Racing::Car::CarPropertyManager& Props() { return *car->PropertyManager; }

    engine::Scene scene;
    // The car is built on this compound, but no test lists it as available, so finding another one
    // on the car shows that the brain replaced it.
    Properties::TyreRef start = racetest::Tyre("start");
    Properties::TyreRef soft = racetest::Tyre("soft");
    Properties::TyreRef hard = racetest::Tyre("hard");
    Racing::Car::CarStateManager* car = nullptr;
};

TEST_F(Opponent, StartsOnAnAvailableCompoundWithFreshTyres) {
    Build({soft, hard});
    const auto& tyre = Props().Tyre.Value();
    EXPECT_TRUE(tyre == soft || tyre == hard);
    EXPECT_FLOAT_EQ(Props().TyreLifeTime.Value(), 1.0f);
    EXPECT_EQ(car->PittingStatus.Value(), PitStatus::NoPit);
}

TEST_F(Opponent, WithOneCompoundItAlwaysStartsOnAndChangesToIt) {
    // The round is repeated in a new scene each time, so that a choice which merely happened to be
    // right once is not enough.
    for (int run = 0; run < 5; ++run) {
        engine::Scene fresh;
        Properties::TyreRef only = racetest::Tyre("only");
        Racing::Car::CarStateManager* c = nullptr;
        fresh.Instantiate(engine::Template{"One", [&](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& holder = s.CreateGameObject("Holder");
            c = &racetest::StillCar(s, racetest::Driver("OPP"), racetest::CarModel(), start, &holder);
            c->gameObject().AddComponent<Racing::AIBrain>().AvailableTyres = {only};
            return holder;
        }});
        fresh.StepFrames(1);
        EXPECT_EQ(c->PropertyManager->Tyre.Value(), only);
        // 0.1 is below a fifth, so setting it makes the brain ask for a stop and name the next
        // compound within this call.
        c->PropertyManager->TyreLifeTime.SetValue(0.1f);
        EXPECT_EQ(c->NextTyre.Value(), only);
    }
}

// One row of the table: the state of the car, then whether a stop is expected and whether it
// includes a repair. The repair is compared just for rows that expect a stop.
struct Threshold {
    float tyreLife;
    float health;
    bool stops;
    bool repairs;
};

class OpponentThresholds : public Opponent, public ::testing::WithParamInterface<Threshold> {};

TEST_P(OpponentThresholds, StopsBelowAFifthOfTyreLifeAndRepairsBelowHalfHealth) {
    const Threshold t = GetParam();
    Build({soft});
    // Health goes first, because setting the tyre life triggers the decision and the repair is
    // settled from the health at that moment.
    Props().HealthPercentage.SetValue(t.health);
    Props().TyreLifeTime.SetValue(t.tyreLife);
    EXPECT_EQ(car->PittingStatus.Value() == PitStatus::WillPit, t.stops) << "tyre life " << t.tyreLife;
    if (t.stops) {
        EXPECT_EQ(car->NextTyre.Value(), soft);
        EXPECT_EQ(car->WillRepair.Value(), t.repairs) << "health " << t.health;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OpponentThresholds,
                         ::testing::Values(Threshold{0.2f, 1.0f, false, false},   // a fifth exactly: not yet
                                           Threshold{0.19f, 1.0f, true, false},   // below: a stop
                                           Threshold{0.19f, 0.5f, true, false},   // half health: no repair
                                           Threshold{0.19f, 0.49f, true, true},   // below half: repaired
                                           Threshold{0.0f, 0.0f, true, true},     // worn out and wrecked
                                           Threshold{0.21f, 0.1f, false, false}   // damage alone asks nothing
                                           ));

TEST_F(Opponent, AsksOnceWhileAStopIsRequestedOrUnderWay) {
    Build({soft, hard});
    int requests = 0;
    // Counts the changes to WillPit, so a second request would show even if the status ended up
    // the same.
    auto watch = car->PittingStatus.SubscribeChanges([&](const PitStatus& s) {
        if (s == PitStatus::WillPit) ++requests;
    });
    Props().TyreLifeTime.SetValue(0.19f);
    // The compound is drawn from two, so the first answer is kept to show that later falls do not
    // draw again.
    const auto asked = car->NextTyre.Value();
    Props().HealthPercentage.SetValue(0.1f);
    for (float life : {0.18f, 0.1f, 0.05f}) Props().TyreLifeTime.SetValue(life);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(car->NextTyre.Value(), asked);
    // The damage came after the request, so the stop already asked for stays without a repair.
    EXPECT_FALSE(car->WillRepair.Value());

    car->PittingStatus.SetValue(PitStatus::InPit);
    Props().TyreLifeTime.SetValue(0.01f);
    EXPECT_EQ(requests, 1);

    // After the stop the next fall below a fifth asks again, with the repair the damage now calls for.
    car->PittingStatus.SetValue(PitStatus::NoPit);
    // New tyres first, then the fall to 0.15. Health is still 0.1 from above, so this request
    // includes the repair.
    Props().TyreLifeTime.SetValue(1.0f);
    Props().TyreLifeTime.SetValue(0.15f);
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(car->WillRepair.Value());
}

TEST_F(Opponent, ChoosesEveryCompoundOverManyStops) {
    Build({soft, hard});
    int softs = 0, hards = 0;
    for (int i = 0; i < 200; ++i) {
        // The open request is withdrawn before each round; otherwise the brain would not ask again
        // and NextTyre would keep the first answer.
        car->CancelPitStop();
        Props().TyreLifeTime.SetValue(1.0f);
        Props().TyreLifeTime.SetValue(0.1f);
        (car->NextTyre.Value() == soft ? softs : hards)++;
    }
    // An even draw gives about 100 of each in 200 stops, with a spread of about 7. A limit of 60
    // is far outside chance, yet a compound that is hardly ever chosen fails.
    EXPECT_GT(softs, 60);
    EXPECT_GT(hards, 60);
}

}  // namespace
