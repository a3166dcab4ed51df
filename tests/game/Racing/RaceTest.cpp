// The race controller: lap counting at the finish line, the standings, the finishing rule, the lap
// counter, and the freeze for the results.
#include "game/Racing/Race.h"

#include <gtest/gtest.h>

#include "game/Game/MonetizationService.h"
#include "game/Racing/RaceFixtures.h"
#include "game/Racing/RacingLineManager.h"

namespace {

using racetest::CarModel;
using racetest::Driver;
using racetest::PlaceAt;
using racetest::RaceDef;
using racetest::StillCar;
using Racing::Race;
using Racing::RaceState;

constexpr double kFinish = 0.5;

class RaceStandings : public ::testing::Test {
protected:
    // `n` cars standing behind the line in list order (car 0 nearest to it), on a race of `laps`.
    void Build(int n, int laps, bool tutorial = false) {
        auto tyre = racetest::Tyre("medium");
        auto model = CarModel();
        for (int i = 0; i < n; ++i) {
            auto& car = StillCar(scene, Driver("D" + std::to_string(i), i == 0), model, tyre);
            PlaceAt(car, *track, kFinish - 0.02 - 0.01 * i);
            cars->emplace_back(&car);
            byName.emplace_back(&car);
        }
        finish = &racetest::FinishLine(scene, track, kFinish);
        race = &scene.CreateGameObject("Race").AddComponent<Race>();
        race->Info = RaceDef(laps, n, tutorial);
        race->Init(cars, track, nullptr, engine::Ptr<engine::SplinePositioner>(finish));
    }
    void Step(int frames = 1) { scene.StepFrames(frames); }
    CarRaceInfo& Info(int i) { return *byName[size_t(i)]->RaceInfo; }
    // The names of the cars in standings order.
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (auto& c : *cars) out.push_back(c->PropertyManager->Driver->Alias);
        return out;
    }
    void Move(int i, double percent) { PlaceAt(*byName[size_t(i)], *track, percent); }

    engine::Scene scene;
    std::shared_ptr<engine::Spline> track = racetest::CircleTrack();
    engine::SplinePositioner* finish = nullptr;
    Race* race = nullptr;
    std::shared_ptr<Racing::CarList> cars = std::make_shared<Racing::CarList>();
    // The cars in the order they were made (the list above is reordered).
    std::vector<engine::Ptr<Racing::Car::CarStateManager>> byName;
};

TEST_F(RaceStandings, BeforeTheStartTheStandingsAreTheGridAndTheLapCounterShowsZero) {
    Build(3, 3);
    Step(3);
    EXPECT_EQ(race->State, RaceState::PRERACE);
    EXPECT_EQ(Order(), (std::vector<std::string>{"D0", "D1", "D2"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Info(i).Placement.Value(), i + 1);
    EXPECT_EQ(race->CurrentLap.Value(), 0);
}

struct Crossing {
    double from, to;
    int laps;
};

class FinishLineCrossing : public RaceStandings, public ::testing::WithParamInterface<Crossing> {};

TEST_P(FinishLineCrossing, CountsOnlyForwardCrossingsAwayFromTheSeam) {
    const Crossing c = GetParam();
    Build(1, 3);
    Move(0, c.from);
    race->StartRace();
    Step();
    Move(0, c.to);
    Step();
    EXPECT_EQ(Info(0).Lap.Value(), c.laps) << c.from << " -> " << c.to;
}

INSTANTIATE_TEST_SUITE_P(Table, FinishLineCrossing,
                         ::testing::Values(Crossing{0.49, 0.51, 1},  // over the line
                                           Crossing{0.51, 0.49, 0},  // backwards over it
                                           Crossing{0.99, 0.01, 0},  // over the seam
                                           Crossing{0.30, 0.45, 0},  // up to it
                                           Crossing{0.20, 0.80, 1}   // a long stride over it
                                           ));

TEST_F(RaceStandings, BackingOverTheLineAndDrivingOverAgainCountsTwice) {
    Build(1, 5);
    Move(0, 0.49);
    race->StartRace();
    for (double p : {0.51, 0.49, 0.51}) {
        Step();
        Move(0, p);
    }
    Step();
    EXPECT_EQ(Info(0).Lap.Value(), 2);
}

TEST_F(RaceStandings, LapPercentIsTheShareOfTheLapPastTheLine) {
    Build(2, 3);
    race->StartRace();
    Move(0, 0.75);
    Move(1, 0.25);
    Step();
    EXPECT_NEAR(Info(0).LapPercent, 0.25, 1e-4);
    EXPECT_NEAR(Info(1).LapPercent, 0.75, 1e-4);
}

TEST_F(RaceStandings, MoreLapsThenMoreOfTheLapLeads) {
    Build(3, 5);
    race->StartRace();
    Step();
    // D2 goes a lap up; D1 passes D0 on the same lap.
    Info(2).Lap.SetValue(1);
    Move(1, kFinish - 0.005);
    Step();
    EXPECT_EQ(Order(), (std::vector<std::string>{"D2", "D1", "D0"}));
    EXPECT_EQ(Info(2).Placement.Value(), 1);
    EXPECT_EQ(Info(1).Placement.Value(), 2);
    EXPECT_EQ(Info(0).Placement.Value(), 3);
}

TEST_F(RaceStandings, CarsLevelOnLapAndFractionKeepTheirOrder) {
    Build(3, 3);
    race->StartRace();
    // D2 moves to the front, then D0 and D1 draw level with it.
    Move(2, kFinish - 0.005);
    Step();
    ASSERT_EQ(Order().front(), "D2");
    Move(0, kFinish - 0.005);
    Move(1, kFinish - 0.005);
    for (int i = 0; i < 5; ++i) {
        Step();
        EXPECT_EQ(Order(), (std::vector<std::string>{"D2", "D0", "D1"}));
    }
}

TEST_F(RaceStandings, TheFirstCarPastTheDistanceFinishesAndEveryOtherAtItsNextCrossing) {
    Build(4, 3);
    race->StartRace();
    Step();
    Info(0).Lap.SetValue(3);
    Info(1).Lap.SetValue(2);  // a lap down
    Info(2).Lap.SetValue(3);
    Info(3).Lap.SetValue(3);
    Step();
    ASSERT_EQ(race->State, RaceState::ONRACE);

    Info(0).Lap.SetValue(4);
    EXPECT_TRUE(Info(0).Finished.Value());
    EXPECT_EQ(race->State, RaceState::POSTRACE);
    EXPECT_FALSE(Info(1).Finished.Value());

    Info(1).Lap.SetValue(3);  // the lapped car is done a lap short
    Info(2).Lap.SetValue(4);
    EXPECT_TRUE(Info(1).Finished.Value());
    EXPECT_TRUE(Info(2).Finished.Value());
    EXPECT_FALSE(Info(3).Finished.Value());
}

TEST_F(RaceStandings, AFinishedCarKeepsItsPlaceWhateverHappensBehindIt) {
    Build(4, 3);
    race->StartRace();
    Step();
    for (int i = 0; i < 4; ++i) Info(i).Lap.SetValue(3);
    Step();
    ASSERT_EQ(Order(), (std::vector<std::string>{"D0", "D1", "D2", "D3"}));
    Info(0).Lap.SetValue(4);  // the winner
    Info(2).Lap.SetValue(4);  // third over the line, finished in third
    Step();
    // D3 gets far ahead of everyone by laps; D2 stays third and D0 first.
    Info(3).Lap.SetValue(3);
    Move(3, kFinish - 0.001);
    Step(3);
    EXPECT_EQ(Order(), (std::vector<std::string>{"D0", "D3", "D2", "D1"}));
    EXPECT_EQ(Info(2).Placement.Value(), 3);
}

TEST_F(RaceStandings, TheLapCounterNeverPassesTheRaceDistance) {
    Build(2, 3);
    race->StartRace();
    Info(0).Lap.SetValue(2);
    Step();
    EXPECT_EQ(race->CurrentLap.Value(), 2);
    Info(0).Lap.SetValue(4);
    Step();
    EXPECT_EQ(race->CurrentLap.Value(), 3);
}

TEST_F(RaceStandings, EndRaceFreezesPlacesLapCounterAndState) {
    Build(3, 3);
    race->StartRace();
    Info(0).Lap.SetValue(4);
    Step();
    const Racing::CarList& final = race->EndRace();
    EXPECT_EQ(&final, cars.get());
    EXPECT_EQ(race->State, RaceState::ENDRACE);
    const auto order = Order();
    // The last car storms past everyone and over the line after the results came in.
    Info(2).Lap.SetValue(9);
    Move(2, kFinish - 0.001);
    Step(3);
    EXPECT_EQ(Order(), order);
    EXPECT_EQ(Info(2).Placement.Value(), 3);
    EXPECT_EQ(race->CurrentLap.Value(), 3);
    EXPECT_EQ(race->State, RaceState::ENDRACE);
    EXPECT_FALSE(Info(2).Finished.Value());
}

TEST_F(RaceStandings, InterstitialsAreAllowedInEveryRaceButTheTutorial) {
    Build(1, 3, /*tutorial=*/true);
    EXPECT_FALSE(MonetizationService::IntersAvail);
    race->Info = RaceDef(3, 1, false);
    race->Init(cars, track, nullptr, engine::Ptr<engine::SplinePositioner>(finish));
    EXPECT_TRUE(MonetizationService::IntersAvail);
    MonetizationService::IntersAvail = false;
}

TEST_F(RaceStandings, StartRaceHandsEveryCarTheRaceAndStartsItsLapTracker) {
    Build(3, 4);
    EXPECT_FALSE(Info(0).IsBound());
    race->StartRace();
    EXPECT_EQ(race->State, RaceState::ONRACE);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Info(i).IsBound());
        EXPECT_EQ(byName[size_t(i)]->LapCount(), 4);
        EXPECT_EQ(byName[size_t(i)]->Track, track);
        EXPECT_EQ(byName[size_t(i)]->RacingLineManager, race->LineManager());
    }
    ASSERT_TRUE(race->LineManager());
    EXPECT_EQ(race->LineManager()->MaxIterations(), Race::kRacingLinePasses);
}

}  // namespace
