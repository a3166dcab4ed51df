// The race flow: the grid, the qualifying lap and the grid screen, the start 3 seconds after the press,
// the results 3 seconds after the player's finish with the prize for the player's place, and the
// tutorial's short way in.
#include "game/Racing/RaceInstaller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "game/Game/MonetizationService.h"
#include "game/Game/QualiCar.h"
#include "game/Game/TutorialView.h"
#include "game/Racing/RaceWorld.h"
#include "game/Racing/Views/ResultView.h"
#include "game/Racing/Views/StandingsView.h"
#include "game/Racing/Views/StartLigthView.h"
#include "game/RecordingPublisher.h"

namespace {

using racetest::RaceCopy;
using racetest::RaceWorld;
using Racing::RaceState;

constexpr const char* kRace = "Saltmarsh Sprint";

bool CarsShown(const RaceWorld& w) {
    for (auto& car : *w.installer->Cars())
        if (!car->gameObject().ActiveSelf()) return false;
    return true;
}

TEST(RaceInstaller, PutsTheShuffledCarsOnTheGridAndHidesThemUntilTheStart) {
    RaceWorld w(RaceCopy(kRace, 2, 5));
    w.Step();
    const auto& cars = *w.installer->Cars();
    ASSERT_EQ(cars.size(), 5u);
    for (size_t i = 0; i < cars.size(); ++i) {
        const engine::Vec3 at = w.installer->GridPositions[i]->Position();
        EXPECT_NEAR(glm::distance(cars[i]->transform().Position(), at), 0.0f, 1e-4f) << "slot " << i;
        EXPECT_FALSE(cars[i]->gameObject().ActiveSelf());
        EXPECT_EQ(cars[i]->RaceInfo->Placement.Value(), int(i) + 1);
    }
    EXPECT_TRUE(w.player().PropertyManager->Driver->IsPlayer);
    EXPECT_EQ(w.race().State, RaceState::PRERACE);
    EXPECT_FALSE(w.grid()->IsShown());
}

TEST(RaceInstaller, TheGridIsAUniformShuffle) {
    // The player's slot over races with seeds of their own (so that nothing drawn before matters):
    // each of the four slots comes up about a quarter of the time.
    std::vector<int> seen(4, 0);
    const int runs = 32;
    for (int run = 0; run < runs; ++run) {
        engine::Random::InitState(uint64_t(1000 + run));
        RaceWorld w(RaceCopy(kRace, 1, 4), {.WithHud = false});
        w.Step();
        const auto& cars = *w.installer->Cars();
        for (size_t i = 0; i < cars.size(); ++i)
            if (cars[i] == w.installer->PlayerCar()) ++seen[i];
    }
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_GE(seen[size_t(slot)], 3) << "slot " << slot;
        EXPECT_LE(seen[size_t(slot)], 14) << "slot " << slot;
    }
}

TEST(RaceInstaller, TheGridScreenComesAtTheQualifyingCarsSecondCrossing) {
    RaceWorld w(RaceCopy(kRace, 2, 3));
    w.Step();
    const engine::Vec3 start = w.installer->QualiCar->transform().Position();
    w.scene.StepSeconds(0.9, RaceWorld::kDt);
    EXPECT_EQ(w.installer->QualiCar->transform().Position(), start) << "the qualifying car waits a second";

    // It starts just behind the line: the first crossing begins the flying lap and shows nothing.
    ASSERT_TRUE(w.StepUntil([&] { return w.installer->QualiPasses() == 1; }, 5.0));
    EXPECT_FALSE(w.grid()->IsShown());
    ASSERT_TRUE(w.StepUntil([&] { return w.grid()->IsShown(); }, 120.0));
    EXPECT_EQ(w.installer->QualiPasses(), 2);
    EXPECT_FALSE(w.installer->QualiCar->IsFollowing());

    int slot = 0;
    for (size_t i = 0; i < w.installer->Cars()->size(); ++i)
        if ((*w.installer->Cars())[i] == w.installer->PlayerCar()) slot = int(i) + 1;
    EXPECT_EQ(w.grid()->_quali->GetText(), "QUALI RESULT     P" + std::to_string(slot));
    EXPECT_EQ(w.race().State, RaceState::PRERACE);
}

// Runs a race to its grid screen.
void ToTheGrid(RaceWorld& w) { ASSERT_TRUE(w.StepUntil([&] { return w.grid()->IsShown(); }, 120.0)); }

TEST(RaceInstaller, TheRaceStartsThreeSecondsAfterTheStartPress) {
    RaceWorld w(RaceCopy(kRace, 2, 3));
    ToTheGrid(w);
    ASSERT_FALSE(CarsShown(w));
    // The player picks the hardest compound and starts.
    const auto& hard = w.grid()->_tyreButtons.back();
    hard.Button->Click();
    EXPECT_EQ(w.player().PropertyManager->Tyre.Value(), hard.Tyre);
    w.PressStart();
    EXPECT_FALSE(w.grid()->IsShown());
    EXPECT_TRUE(CarsShown(w));
    EXPECT_FALSE(w.installer->QualiCar->gameObject().ActiveSelf());
    EXPECT_FALSE(w.installer->QualiCam->Enabled());

    const double pressed = w.scene.clock().time;
    ASSERT_TRUE(w.StepUntil([&] { return w.race().State == RaceState::ONRACE; }, 5.0));
    EXPECT_NEAR(w.scene.clock().time - pressed, 3.0, RaceWorld::kDt * 1.5) << "3 s after the press";
    EXPECT_TRUE(w.player().IsRacing());
    EXPECT_EQ(w.player().PropertyManager->Tyre.Value(), hard.Tyre);
}

TEST(RaceInstaller, ResultsComeThreeSecondsAfterThePlayerFinishesWithThePrizeForThePlace) {
    testsupport::RecordingPublisher publisher;
    RaceWorld w(RaceCopy(kRace, 3, 4));
    ToTheGrid(w);
    w.PressStart();
    ASSERT_TRUE(w.StepUntil([&] { return w.race().State == RaceState::ONRACE; }, 5.0));
    w.scene.StepSeconds(2.0, RaceWorld::kDt);

    // Another car wins; the player comes second.
    Racing::Car::CarStateManager* winner = nullptr;
    for (auto& car : *w.installer->Cars())
        if (car != w.installer->PlayerCar()) winner = car.get();
    // The winner goes two laps up and the player one, so that each leads the cars behind it when it
    // crosses the line; in the race's last stage any crossing finishes a car.
    winner->RaceInfo->Lap.SetValue(3);
    w.player().RaceInfo->Lap.SetValue(2);
    w.Step();
    winner->RaceInfo->Lap.SetValue(4);
    w.Step();
    w.player().RaceInfo->Lap.SetValue(3);
    w.Step();
    ASSERT_TRUE(w.player().RaceInfo->Finished.Value());
    ASSERT_EQ(w.player().RaceInfo->Placement.Value(), 2);
    EXPECT_TRUE(w.installer->EndCam->Enabled());

    // 3 s after the finish, not a frame sooner.
    w.scene.StepSeconds(3.0 - 0.05, RaceWorld::kDt);
    EXPECT_FALSE(w.installer->ResultsShown());
    ASSERT_TRUE(w.StepUntil([&] { return w.installer->ResultsShown(); }, 0.1));
    EXPECT_EQ(w.race().State, RaceState::ENDRACE);
    EXPECT_EQ(w.installer->Reward(), w.def->PrizeTable[1]);
    auto* results = w.root->GetComponentInChildren<Racing::Views::ResultView>(true);
    ASSERT_TRUE(results && results->IsShown());
    EXPECT_EQ(results->Rows().size(), 4u);
    EXPECT_EQ(results->_reward->GetText(), std::to_string(w.def->PrizeTable[1]) + " <sprite=0>");
    EXPECT_EQ(publisher.calls.back(), "interstitial race_end");
}

// The standings turn edge-on while the results come in: to 90 degrees about the vertical over 0.5 s.
TEST(RaceInstaller, TheStandingsTurnAwayOverHalfASecondWhenTheResultsComeIn) {
    RaceWorld w(RaceCopy("", 1, 3));
    w.Step();
    w.TapAside();  // the tutorial's first prompt
    ASSERT_TRUE(w.StepUntil([&] { return w.race().State == RaceState::ONRACE; }, 3.5));
    auto* standings = w.root->GetComponentInChildren<Racing::Views::StandingsView>(true);
    ASSERT_NE(standings, nullptr);
    // The turn away from facing the player, in degrees (about the vertical: the only turn it makes).
    auto yaw = [&] {
        const engine::Quat q = standings->transform().LocalRotation();
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(q.w))));
    };
    EXPECT_NEAR(yaw(), 0.0f, 0.01f) << "facing the player during the race";
    w.player().RaceInfo->Lap.SetValue(2);
    w.Step();
    // The finish on lap 2 may bring up the tutorial's lap-2 prompts: each is tapped away.
    ASSERT_TRUE(w.StepUntil(
        [&] {
            if (TutorialView* t = TutorialView::Find(); t && t->Holding()) w.TapAside();
            return w.installer->ResultsShown();
        },
        3.5));
    w.scene.StepSeconds(0.25, RaceWorld::kDt);
    EXPECT_GT(yaw(), 5.0f) << "turning";
    EXPECT_LT(yaw(), 89.0f) << "not there before 0.5 s";
    w.scene.StepSeconds(0.25 + RaceWorld::kDt, RaceWorld::kDt);
    EXPECT_NEAR(yaw(), 90.0f, 0.01f);
}

TEST(RaceInstaller, TheTutorialSkipsQualifyingAndStartsAtOnceWithoutAdverts) {
    testsupport::RecordingPublisher publisher;
    RaceWorld w(RaceCopy("", 1, 3));
    ASSERT_TRUE(w.def->IsTutorial);
    w.Step();
    EXPECT_TRUE(CarsShown(w));
    EXPECT_FALSE(w.installer->QualiCar->gameObject().ActiveSelf());

    // The vitals prompt holds the game: however long the player reads it, the lights wait.
    TutorialView* tutorial = TutorialView::Find();
    ASSERT_TRUE(tutorial);
    EXPECT_TRUE(tutorial->Holding());
    EXPECT_TRUE(tutorial->_vitals->ActiveSelf());
    auto* lights = w.root->GetComponentInChildren<Racing::Views::StartLigthView>(true);
    w.Step(600);
    EXPECT_EQ(lights->LitCount(), 0);
    EXPECT_EQ(w.race().State, RaceState::PRERACE);

    // The tap lets go; the race starts 3 seconds of play later, as the lights turn green.
    w.TapAside();
    EXPECT_FALSE(tutorial->Holding());
    EXPECT_FALSE(tutorial->_vitals->ActiveSelf());
    const double released = w.scene.clock().time;
    ASSERT_TRUE(w.StepUntil([&] { return w.race().State == RaceState::ONRACE; }, 3.5));
    EXPECT_NEAR(w.scene.clock().time - released, 3.0, 0.05);
    EXPECT_TRUE(lights->IsGreen());
    EXPECT_FALSE(w.grid()->IsShown());
    EXPECT_EQ(w.installer->QualiPasses(), 0);

    // The finish, with whatever prompt it brings tapped away.
    w.player().RaceInfo->Lap.SetValue(2);
    w.Step();
    ASSERT_TRUE(w.StepUntil(
        [&] {
            if (tutorial->Holding()) tutorial->Dismiss();
            return w.installer->ResultsShown();
        },
        3.5));
    EXPECT_FALSE(MonetizationService::IntersAvail);
    for (const auto& call : publisher.calls) EXPECT_EQ(call.find("interstitial"), std::string::npos) << call;
}

// A tutorial without an interface (a headless run that builds none) has no prompts to show and so
// nothing holds it: it starts 3 seconds after it is set up.
TEST(RaceInstaller, ATutorialWithoutAnInterfaceIsNeverHeld) {
    RaceWorld w(RaceCopy("", 1, 3), {.WithHud = false});
    w.Step();
    EXPECT_EQ(TutorialView::Find(), nullptr);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    ASSERT_TRUE(w.StepUntil([&] { return w.race().State == RaceState::ONRACE; }, 3.5));
    EXPECT_NEAR(w.scene.clock().time, Racing::RaceInstaller::kStartDelay, 0.05);
}

// The qualifying car: dressed in its car's livery, heard only while it drives, its lap captioned from
// the start of the stage to the grid screen, and hurried on by a tap with its crossings still counted.
TEST(RaceInstaller, TheQualifyingLapIsCaptionedHeardOnlyWhileItDrivesAndCanBeHurried) {
    RaceWorld w(RaceCopy(kRace, 2, 3));
    w.Step();
    auto* quali = w.installer->QualiCar->GetComponent<QualiCar>();
    ASSERT_TRUE(quali && quali->_banner && quali->_skip);
    auto* engineSound = quali->GetComponent<engine::AudioSource>();
    ASSERT_TRUE(engineSound && engineSound->Clip());
    engine::MaterialPtr body = quali->BodyMesh->GetMaterial(0);
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->GetTexture(engine::Material::kBaseMap)) << "it wears a livery";

    w.scene.StepSeconds(0.5, RaceWorld::kDt);
    EXPECT_TRUE(quali->_banner->ActiveSelf()) << "the stage is captioned before the car drives off";
    EXPECT_TRUE(engineSound->Mute()) << "silent while it stands";
    ASSERT_TRUE(w.StepUntil([&] { return w.installer->QualiCar->IsFollowing(); }, 2.0));
    w.Step();
    EXPECT_FALSE(engineSound->Mute());
    EXPECT_TRUE(engineSound->IsClipPlaying());

    // A tap anywhere: the lap is driven faster and still ends at the second crossing.
    const double tapped = w.scene.clock().time;
    quali->_skip->Click();
    EXPECT_TRUE(quali->Hurried());
    ASSERT_TRUE(w.StepUntil([&] { return w.grid()->IsShown(); }, 60.0));
    EXPECT_LT(w.scene.clock().time - tapped, 20.0);
    EXPECT_EQ(w.installer->QualiPasses(), 2);
    w.Step();
    EXPECT_FALSE(quali->_banner->ActiveSelf()) << "the grid screen takes over";
    EXPECT_TRUE(engineSound->Mute()) << "silent once it has stopped";
}

}  // namespace
