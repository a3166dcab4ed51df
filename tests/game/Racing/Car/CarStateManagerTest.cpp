/*
 * Checks how a car moves between its states: starting, racing, pit lane, knock-out and spin. Most
 * tests place cars in a CarTestWorld, step once, start the cars that should race, then call a
 * transition directly and step until it ends. Pit stops go through a request, the entry trigger
 * and ExitPit, with PittingStatus telling how far the stop has come. Knock-outs and spins run over
 * a number of frames and then hand the car back to racing. Random numbers decide the side of a
 * spin, so tests that depend on it seed the generator first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/haptics/HapticsRecorder.h"
#include "engine/render/ParticleSystem.h"
#include "game/Racing/Car/CarSoundManager.h"
#include "game/Racing/Car/CarTestWorld.h"
#include "game/Racing/Car/DriveMath.h"
#include "game/Racing/Car/States/PitState.h"
#include "game/Racing/Car/States/StartingState.h"
#include "support/Recorder.h"

using namespace cartest;
using Racing::Car::PitStatus;
using Racing::Car::States::CarState;

namespace {

// A state that writes down its calls, and what the car's pit status read when it was entered.
class RecordingState : public CarState {
public:
    testsupport::EventLog* log = nullptr;
    std::string name;
    PitStatus statusAtEnter = PitStatus::NoPit;

    void OnEnterState(CarStateManager& car) override {
        // The event texts carry the value of IsActive at the moment of the call, marking only the
        // unexpected side on entry and the cleared flag on exit. The order of flag and call can
        // thus be read from the log alone.
        statusAtEnter = car.PittingStatus.Value();
        log->Add(name + ":enter" + (IsActive ? " (flagged)" : ""));
    }
    void OnExitState() override { log->Add(name + ":exit" + (IsActive ? "" : " (not flagged)")); }
    void OnUpdateState() override {}
};

// Makes a trigger that a test hands to OnTriggerEnter itself, so that the tag decides the outcome
// and no driving to the spot is needed.
engine::Collider& Trigger(CarTestWorld& world, const std::string& tag) {
    engine::GameObject& g = world.scene.CreateGameObject("Trigger " + tag);
    g.SetTag(tag);
    auto& c = g.AddComponent<engine::BoxCollider>(Vec3(1.0f));
    c.SetIsTrigger(true);
    g.transform().SetPosition(Vec3(500.0f, 0.0f, 500.0f));  // far from every car
    return c;
}

}  // namespace

TEST(CarStates, ACarStandsInStartingUntilTheRaceStartsIt) {
    CarTestWorld world;
    CarStateManager& car = world.AddCar(PlainDriver("ONE"), world.OnTrack(0.02), world.ForwardAt(0.02));
    world.Step(30);
    CarState& starting = car.State(CarStateManager::kStartingState);
    EXPECT_EQ(car.CurrentState(), &starting);
    // IsActive is set by a switch of state, and the first state is not reached through one.
    // CurrentState is therefore the only way to recognise it.
    EXPECT_FALSE(starting.IsActive) << "the initial state is current without being flagged";
    EXPECT_FALSE(car.IsRacing());
    EXPECT_EQ(car.PittingStatus.Value(), PitStatus::NoPit);
    const Vec3 before = car.transform().Position();
    world.Step(30);
    EXPECT_EQ(car.transform().Position(), before);

    world.Start(car);
    EXPECT_TRUE(car.IsRacing());
    EXPECT_TRUE(car.State(CarStateManager::kRacingState).IsActive);
    EXPECT_FALSE(starting.IsActive);
    EXPECT_EQ(car.LapCount(), 3);
    EXPECT_TRUE(car.RaceInfo->IsBound());
}

TEST(CarStates, ASwitchExitsTheOldStateBeforeEnteringTheNewOneAndFlagsItAfter) {
    CarTestWorld world;
    CarStateManager& car = world.AddCar(PlainDriver("ONE"), world.OnTrack(0.02), world.ForwardAt(0.02));
    testsupport::EventLog log;
    auto& pit = car.gameObject().AddComponent<RecordingState>();
    pit.log = &log;
    pit.name = "pit";
    // Takes the slot of the car's own pit state before the first frame. The recording state does
    // nothing on update, so the car stays in the pit until the test calls ExitPit.
    car._states[CarStateManager::kPitState] = engine::Ptr<CarState>(&pit);
    world.Step();
    world.Start(car);

    car.SetPitStop(PlainTyre(), false);
    car.OnTriggerEnter(Trigger(world, "PitEntry"));
    EXPECT_EQ(log.events, (std::vector<std::string>{"pit:enter"}));
    EXPECT_TRUE(pit.IsActive);
    EXPECT_FALSE(car.State(CarStateManager::kRacingState).IsActive);
    EXPECT_EQ(pit.statusAtEnter, PitStatus::WillPit) << "the pit state is entered before the status turns InPit";
    EXPECT_EQ(car.PittingStatus.Value(), PitStatus::InPit);

    car.ExitPit();
    // The plain "pit:enter" shows that the flag was still down during entry, and "(not flagged)"
    // that it had been taken down before OnExitState ran.
    EXPECT_EQ(log.events, (std::vector<std::string>{"pit:enter", "pit:exit (not flagged)"}));
    EXPECT_FALSE(pit.IsActive);
    EXPECT_TRUE(car.IsRacing());
    EXPECT_EQ(car.PittingStatus.Value(), PitStatus::NoPit);
}

TEST(CarStates, ThePitEntryTakesOnlyARequestedStopBeforeTheLastLap) {
    struct Case {
        const char* what;
        const char* tag;
        bool request;
        bool cancel;
        int lap;
        bool pits;
        PitStatus after;
    };
    // A stop needs three things at once: the PitEntry tag, an open request, and a lap below the
    // lap count of 3. A request that is turned away stays open as WillPit; only the cancelled one
    // goes back to NoPit.
    const Case cases[] = {
        {"a request on lap 1 of 3", "PitEntry", true, false, 1, true, PitStatus::InPit},
        {"a request before the first crossing", "PitEntry", true, false, 0, true, PitStatus::InPit},
        {"a request on the last lap", "PitEntry", true, false, 3, false, PitStatus::WillPit},
        {"a request after the finish", "PitEntry", true, false, 4, false, PitStatus::WillPit},
        {"a cancelled request", "PitEntry", true, true, 1, false, PitStatus::NoPit},
        {"no request", "PitEntry", false, false, 1, false, PitStatus::NoPit},
        {"another trigger", "PitBox", true, false, 1, false, PitStatus::WillPit},
    };
    for (const Case& k : cases) {
        CarTestWorld world;
        CarStateManager& car = world.AddCar(PlainDriver("ONE"), world.OnTrack(0.02), world.ForwardAt(0.02));
        world.Step();
        world.Start(car, 3);
        // The lap is written directly, which lets lap 0 and lap 4 be tried without driving the car
        // around the track.
        car.RaceInfo->Lap.SetValue(k.lap);
        if (k.request) car.SetPitStop(PlainTyre(), true);
        if (k.cancel) car.CancelPitStop();
        car.OnTriggerEnter(Trigger(world, k.tag));
        EXPECT_EQ(car.IsInPitLane(), k.pits) << k.what;
        EXPECT_EQ(car.IsRacing(), !k.pits) << k.what;
        EXPECT_EQ(car.PittingStatus.Value(), k.after) << k.what;
    }
}

TEST(CarStates, PitRequestsAreReplacedAndCancelledWhole) {
    CarTestWorld world;
    CarStateManager& car = world.AddCar(PlainDriver("ONE"), world.OnTrack(0.02));
    auto soft = PlainTyre(1000.0f, "soft");
    auto hard = PlainTyre(3000.0f, "hard");
    testsupport::Recorder<PitStatus> statuses;
    auto sub = car.PittingStatus.Subscribe(statuses.Fn());

    car.SetPitStop(soft, true);
    car.SetPitStop(hard, false);
    EXPECT_EQ(car.NextTyre.Value(), hard);
    EXPECT_FALSE(car.WillRepair.Value());
    car.SetPitStop(soft, true);
    car.CancelPitStop();
    EXPECT_EQ(car.NextTyre.Value(), nullptr);
    EXPECT_FALSE(car.WillRepair.Value());
    // NoPit comes first because subscribing reports the current value. The second and third
    // requests add nothing, as the status is WillPit already; only the tyre and the repair flag
    // change.
    EXPECT_EQ(statuses.calls, (std::vector<PitStatus>{PitStatus::NoPit, PitStatus::WillPit, PitStatus::NoPit}));
}

TEST(CarStates, ThePitExitGivesNewTyresAndAFullTankOnTheNextRacingFrame) {
    CarTestWorld world;
    CarStateManager& car = world.AddCar(PlainDriver("ONE"), world.OnTrack(0.02), world.ForwardAt(0.02));
    world.Step();
    world.Start(car);
    CarTestWorld::Racing(car).DistanceTravelled = 600.0f;
    world.Step();
    ASSERT_LT(car.PropertyManager->TyreLifeTime.Value(), 0.5f);
    auto hard = PlainTyre(3000.0f, "hard");
    car.SetPitStop(hard, false);
    car.OnTriggerEnter(*world.track->PitEntry->GetComponent<engine::Collider>());
    ASSERT_TRUE(car.IsInPitLane());

    // The stop is ended in the same frame it began, so the car has not run the lane. The fresh
    // tyre life and full tank below come from the distance going back to 0.
    car.ExitPit();
    EXPECT_EQ(car.GetDistanceTravelled(), 0.0f);
    EXPECT_EQ(car.NextTyre.Value(), hard) << "the request is kept after the stop";
    world.Step();
    EXPECT_GT(car.PropertyManager->TyreLifeTime.Value(), 0.99f);
    EXPECT_GT(car.PropertyManager->FuelPercentage.Value(), 0.999f);
}

// The stand-in pit lane: the car runs the lane end to end and leaves it racing on its new compound.
TEST(CarStates, ThePitLaneFitsTheNewCompoundAtItsEnd) {
    CarTestWorld world;
    CarStateManager& car = world.AddCar(PlainDriver("ONE"), world.OnTrack(0.98), world.ForwardAt(0.98));
    world.Step();
    world.Start(car);
    auto hard = PlainTyre(3000.0f, "hard");
    car.SetPitStop(hard, false);
    car.OnTriggerEnter(*world.track->PitEntry->GetComponent<engine::Collider>());
    // The cast holds because this test leaves the car's own PitState in its slot.
    auto& pit = static_cast<Racing::Car::States::PitState&>(car.State(CarStateManager::kPitState));
    EXPECT_TRUE(pit.InPit());
    world.StepSeconds(5.0);
    // Five seconds in, the car is still in the lane on its old compound; the tyre changes at the
    // end of the lane, which it reaches within the next ten seconds.
    EXPECT_TRUE(car.IsInPitLane());
    EXPECT_NE(car.PropertyManager->Tyre.Value(), hard);
    world.StepSeconds(10.0);
    EXPECT_FALSE(pit.InPit());
    EXPECT_TRUE(car.IsRacing());
    EXPECT_EQ(car.PittingStatus.Value(), PitStatus::NoPit);
    EXPECT_EQ(car.PropertyManager->Tyre.Value(), hard);
    // The follower has to be off once the car races again, so that the lane's spline and the
    // racing state do not both move it.
    EXPECT_FALSE(car.GetComponent<engine::SplineFollower>()->Enabled());
}

TEST(CarStates, TheKnockOutCheckPicksTheFirstCarInTheScenesListing) {
    CarTestWorld world;
    CarStateManager& player = world.AddCar(PlainDriver("YOU", true), Vec3(0.0f, 0.0f, 30.0f));
    CarStateManager& behind = world.AddCar(PlainDriver("BEH"), Vec3(0.0f, 0.0f, 27.0f));
    CarStateManager& ahead = world.AddCar(PlainDriver("AHE"), Vec3(0.0f, 0.0f, 33.0f));
    world.Step();
    EXPECT_TRUE(player.KnockOutAvailable.Value());
    // Both cars are 3 away, so distance cannot decide between them and the order of the listing
    // does.
    EXPECT_EQ(player.KOTarget(), &behind) << "listed first, though behind";
    EXPECT_FALSE(behind.KnockOutAvailable.Value()) << "only the player's car looks";

    // Now 20 away, which leaves only the car ahead in reach. None of the cars has been started, so
    // they stay exactly where they are put and the limit of 5 can be tested to the unit.
    behind.transform().SetPosition(Vec3(0.0f, 0.0f, 10.0f));
    world.Step();
    EXPECT_EQ(player.KOTarget(), &ahead);
    ahead.transform().SetPosition(Vec3(0.0f, 0.0f, 35.0f));  // exactly 5 away: out of reach
    world.Step();
    EXPECT_FALSE(player.KnockOutAvailable.Value());
    EXPECT_EQ(player.KOTarget(), &ahead) << "the last target is kept";
    ahead.transform().SetPosition(Vec3(0.0f, 0.0f, 34.9f));
    world.Step();
    EXPECT_TRUE(player.KnockOutAvailable.Value());
}

TEST(CarStates, ACarInThePitLaneIsOutOfKnockOutReachAndIsNotSpun) {
    CarTestWorld world;
    CarStateManager& player = world.AddCar(PlainDriver("YOU", true), Vec3(-20.0f, 0.0f, 30.0f));
    // Placed 3 from the player, inside the reach of 5, so that distance alone would not rule this
    // car out.
    CarStateManager& pitting = world.AddCar(PlainDriver("PIT"), Vec3(-20.0f, 0.0f, 33.0f));
    world.Step();
    world.Start(pitting);
    pitting.SetPitStop(PlainTyre(), false);
    pitting.OnTriggerEnter(*world.track->PitEntry->GetComponent<engine::Collider>());
    ASSERT_TRUE(pitting.IsInPitLane());
    world.Step();
    EXPECT_FALSE(player.KnockOutAvailable.Value());
    pitting.Spin();
    EXPECT_TRUE(pitting.IsInPitLane());
    EXPECT_FALSE(pitting.IsSpinning());
}

TEST(CarStates, AKnockOutHitsWithinASecondAndSpinsTheTarget) {
    engine::Random::InitState(7);
    CarTestWorld world;
    CarStateManager& player = world.AddCar(PlainDriver("YOU", true), world.OnTrack(0.04), world.ForwardAt(0.04));
    CarStateManager& target = world.AddCar(PlainDriver("TGT"), world.OnTrack(0.04) + world.ForwardAt(0.04) * 4.0f,
                                           world.ForwardAt(0.04));
    world.Step();
    world.Start(player);
    world.Start(target);
    // The target pulls away by about 8 units a second, or 0.13 in the one frame before the check.
    // The gap of 4 thus stays below the reach of 5.
    CarTestWorld::Racing(target).SetSpeed(20.0f);  // it drives away
    CarTestWorld::Racing(player).SetSpeed(12.0f);
    world.Step();
    ASSERT_TRUE(player.KnockOutAvailable.Value());

    engine::HapticsRecorder haptics;
    const float speed = CarTestWorld::Racing(player).Speed();
    player.KnockOut();
    EXPECT_FALSE(player.IsRacing()) << "the attacker stops driving";
    EXPECT_TRUE(player.IsKnockingOut());
    int frames = 0;
    // The frame limit keeps a knock-out that does not end from hanging the test; the check on the
    // frame count then fails instead.
    while (player.IsKnockingOut() && frames < 120) {
        world.Step();
        ++frames;
    }
    // One second is 60 frames, with one more allowed for the frame that sees the end.
    EXPECT_LE(frames, 61) << "the approach lasts at most about a second";
    EXPECT_TRUE(player.IsRacing());
    EXPECT_LT(glm::distance(player.transform().Position(), target.transform().Position()), 1.5f);
    // The attacker loses 30 of 100, the same as a crash with no durability level.
    EXPECT_NEAR(player.PropertyManager->Health(), 70.0f, 0.01f) << "the attacker pays";
    EXPECT_EQ(haptics.Count(engine::HapticType::Heavy), 1u);
    EXPECT_EQ(player.KOParticle->PlayCount(), 1);
    EXPECT_TRUE(target.IsSpinning());
    EXPECT_FALSE(target.IsRacing());
    EXPECT_FLOAT_EQ(CarTestWorld::Racing(player).Speed(), speed) << "the attacker keeps its speed";

    world.StepSeconds(2.1);
    EXPECT_FALSE(target.IsSpinning());
    EXPECT_TRUE(target.IsRacing());
    EXPECT_GT(target.PropertyManager->Health(), 99.0f) << "the car that was hit pays nothing";
}

TEST(CarStates, AKnockOutEndsOnTheTargetEvenIfItDrivesAway) {
    CarTestWorld world;
    CarStateManager& player = world.AddCar(PlainDriver("YOU", true), Vec3(0.0f, 0.0f, 20.0f));
    CarStateManager& target = world.AddCar(PlainDriver("TGT"), Vec3(0.0f, 0.0f, 24.0f));
    world.Step();
    world.Start(player);
    player.KnockOut();
    // The target runs away at 30 units a second, straight along the track.
    for (int i = 0; i < 120 && player.IsKnockingOut(); ++i) {
        // Half a unit a frame at 60 frames a second. The target is not started, so this line alone
        // moves it.
        target.transform().SetPosition(target.transform().Position() + Vec3(0.0f, 0.0f, 0.5f));
        world.Step();
    }
    EXPECT_FALSE(player.IsKnockingOut());
    // At the end the attacker stands where the target was at the last step of the approach; the
    // target has moved on by one step since.
    EXPECT_LT(glm::distance(player.transform().Position(), target.transform().Position()), 1.5f);
}

TEST(CarStates, AKnockOutOnATargetThatLeftTheRaceEndsQuietly) {
    CarTestWorld world;
    CarStateManager& player = world.AddCar(PlainDriver("YOU", true), Vec3(0.0f, 0.0f, 20.0f));
    CarStateManager& target = world.AddCar(PlainDriver("TGT"), Vec3(0.0f, 0.0f, 24.0f));
    world.Step();
    world.Start(player);
    player.KnockOut();
    world.scene.Destroy(target.gameObject());
    // Three frames are far fewer than the second an approach may last, so the attack must end
    // because its target is gone and not because its time is up.
    world.Step(3);
    EXPECT_FALSE(player.IsKnockingOut());
    EXPECT_TRUE(player.IsRacing());
    EXPECT_GT(player.PropertyManager->Health(), 99.0f) << "no hit, no damage";
}

TEST(CarStates, ASpinSlidesFiveAheadAndTenAsideAndTurnsAboutOnce) {
    for (uint64_t seed : {1u, 2u, 3u, 4u}) {
        engine::Random::InitState(seed);
        CarTestWorld world;
        const Vec3 forward = glm::normalize(Vec3(1.0f, 0.0f, 2.0f));
        CarStateManager& car = world.AddCar(PlainDriver("ONE"), Vec3(0.0f, 0.0f, 40.0f), forward);
        world.Step();
        world.Start(car);
        CarTestWorld::Racing(car).SetSpeed(15.0f);
        const Vec3 from = car.transform().Position();
        const Vec3 right = car.transform().Right();
        Vec3 lastForward = car.transform().Forward();
        car.Spin();
        EXPECT_FALSE(car.IsRacing());
        // Spin may already turn the car within the call, so that first change is counted before
        // the loop. Adding up the size of each small turn gives 360 for a full circle, where
        // comparing only the start and end headings would give about 0.
        float turned = std::abs(Racing::Car::SignedAngle(lastForward, car.transform().Forward()));
        lastForward = car.transform().Forward();
        int frames = 0;
        while (car.IsSpinning() && frames < 300) {
            world.Step();
            turned += std::abs(Racing::Car::SignedAngle(lastForward, car.transform().Forward()));
            lastForward = car.transform().Forward();
            ++frames;
        }
        EXPECT_NEAR(float(frames), 120.0f, 2.0f) << "two seconds";
        EXPECT_TRUE(car.IsRacing());
        EXPECT_FLOAT_EQ(CarTestWorld::Racing(car).Speed(), 15.0f) << "the speed survives the spin";
        // The racing frame after the spin has moved the car on a little; the slide itself ends 5 ahead
        // and 10 to a side.
        const Vec3 moved = car.transform().Position() - from;
        // At 15 units a second, one racing frame adds 0.25, which the tolerance of 0.6 takes in.
        EXPECT_NEAR(glm::dot(moved, forward), 5.0f, 0.6f) << seed;
        // The side depends on the seed, so only the size of the sideways slide is compared here.
        EXPECT_NEAR(std::abs(glm::dot(moved, right)), 10.0f, 0.6f) << seed;
        EXPECT_NEAR(turned, 360.0f, 8.0f) << seed;
        EXPECT_LT(std::abs(Racing::Car::SignedAngle(forward, car.transform().Forward())), 5.0f) << "heading about as before";
    }
}

// The knock-out sound is the attacker's: its own one-shot source plays the impact once as the attack
// begins; the car that is hit plays nothing.
TEST(CarStates, AKnockOutPlaysTheImpactOnTheAttackersOwnSound) {
    CarTestWorld world;
    CarStateManager& player = world.AddCar(PlainDriver("YOU", true), Vec3(0.0f, 0.0f, 20.0f));
    CarStateManager& target = world.AddCar(PlainDriver("TGT"), Vec3(0.0f, 0.0f, 24.0f));
    world.Step();
    world.Start(player);
    world.Start(target);
    auto* mine = player.GetComponentInChildren<Racing::Car::CarSoundManager>();
    auto* theirs = target.GetComponentInChildren<Racing::Car::CarSoundManager>();
    // The clip is checked along with the sources, because without it there would be no impact to
    // count. The pointers come first, so that a missing manager fails the check before it is used.
    ASSERT_TRUE(mine && theirs && mine->_oneShot && theirs->_oneShot && mine->_ko);
    ASSERT_EQ(mine->_oneShot->VoiceCount(), 0u);
    player.KnockOut();
    EXPECT_EQ(mine->_oneShot->VoiceCount(), 1u) << "the impact plays once, at once";
    EXPECT_EQ(theirs->_oneShot->VoiceCount(), 0u);
    world.Step(3);
    EXPECT_EQ(theirs->_oneShot->VoiceCount(), 0u);
}

// The side of a spin is the random draw at its start: right (+1) when the draw is above 0.5, else
// left (-1), 10 units across.
TEST(CarStates, ASpinGoesToTheSideItsDrawNames) {
    int rights = 0, lefts = 0;
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        CarTestWorld world;
        CarStateManager& car = world.AddCar(PlainDriver("ONE"), Vec3(0.0f, 0.0f, 40.0f));
        world.Step();
        world.Start(car);
        const Vec3 from = car.transform().Position();
        const Vec3 right = car.transform().Right();
        // Seeding twice with the same number lets the test see the draw that Spin will make. Both
        // come after the world is set up and the car started, so random numbers used there cannot
        // shift the sequence, and Spin has to use its first draw for the side.
        engine::Random::InitState(seed);
        const float draw = engine::Random::Value();
        engine::Random::InitState(seed);
        car.Spin();
        world.StepSeconds(2.1);
        const float across = glm::dot(car.transform().Position() - from, right);
        const float side = draw > 0.5f ? 1.0f : -1.0f;
        EXPECT_NEAR(across, 10.0f * side, 0.6f) << "seed " << seed << ", draw " << draw;
        (side > 0 ? rights : lefts)++;
    }
    // Both sides must have come up among the eight seeds; otherwise a spin that went one way
    // whatever the draw could pass the loop.
    EXPECT_GT(rights, 0);
    EXPECT_GT(lefts, 0);
}
