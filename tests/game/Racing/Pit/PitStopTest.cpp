// Whole pit stops, from the request to the rejoin, through the pit lane and the driver's own box: the
// service phases, the compound fitted at the end of the box spline, fresh tyres and a full tank after
// the exit, the player's camera and pulses, and the two ways a stop could strand a car.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/haptics/HapticsRecorder.h"
#include "engine/physics/Collider.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/spline/SplineFollower.h"
#include "game/Game/MonetizationService.h"
#include "game/Game/TutorialView.h"
#include "game/Racing/Car/States/PitState.h"
#include "game/Racing/Car/States/RacingState.h"
#include "game/Racing/Pit/PitBox.h"
#include "game/Racing/Pit/PitTyreCrew.h"
#include "game/Racing/RaceFixtures.h"
#include "game/Racing/RaceWorld.h"
#include "game/RecordingPublisher.h"
#include "game/Scenes/TrackBuilder.h"

namespace {

using Racing::Car::CarStateManager;
using Racing::Car::InPitStatus;
using Racing::Car::PitStatus;
using racetest::RaceCopy;
using racetest::RaceWorld;

// Everything a stop publishes, in order, and the moment the compound changed.
struct StopLog {
    std::vector<PitStatus> pit;
    std::vector<InPitStatus> service;
    int tyreChanges = 0;
    bool changedAtBoxEnd = false;
    bool changedWhileInPit = false;
    InPitStatus serviceWhenChanged = InPitStatus::TyreChange;
    float lifeWhenChanged = 0.0f;
    bool camOnDuringService = false;
    std::vector<engine::Subscription> subs;

    void Watch(CarStateManager& car, Racing::Pit::PitBox* box) {
        subs.push_back(car.PittingStatus.SubscribeChanges([this](const PitStatus& s) { pit.push_back(s); }));
        subs.push_back(car.InPittingStatus.SubscribeChanges([this, box](const InPitStatus& s) {
            service.push_back(s);
            if (s == InPitStatus::TyreChange && box)
                if (auto* cam = box->GetComponentInChildren<engine::VirtualCamera>(true))
                    camOnDuringService = cam->Enabled();
        }));
        subs.push_back(car.PropertyManager->Tyre.SubscribeChanges([this, &car, box](const Properties::TyreRef&) {
            ++tyreChanges;
            changedWhileInPit = car.PittingStatus.Value() == PitStatus::InPit;
            serviceWhenChanged = car.InPittingStatus.Value();
            auto* f = car.GetComponent<engine::SplineFollower>();
            changedAtBoxEnd = box && f && f->GetSpline() == box->_boxSpline && f->Percent() > 0.999;
        }));
        subs.push_back(car.PropertyManager->TyreLifeTime.SubscribeChanges([this, &car](const float& v) {
            if (car.PittingStatus.Value() == PitStatus::InPit) lifeWhenChanged = v;
        }));
    }
};

Racing::Pit::PitBox* BoxOf(RaceWorld& w, CarStateManager& car) {
    for (auto* box : w.root->GetComponentsInChildren<Racing::Pit::PitBox>(true))
        if (box->Driver == car.PropertyManager->Driver) return box;
    return nullptr;
}

// A short race that starts at once (the tutorial's way in), with `cars` cars that drive the pit lane
// three times as fast as the game's, to spare the tests' time. Its player taps every tutorial prompt
// away as soon as it shows.
struct PitWorld : RaceWorld {
    // Three times the game's pit speed, so that the tests need not wait; a test that times the lane
    // against the boxes' places asks for the game's own.
    explicit PitWorld(int cars = 1, float pitSpeed = 24.0f)
        : RaceWorld(RaceCopy("", 3, cars), {.PitSpeed = pitSpeed}) {
        _prompts = engine::EveryUpdate([] {
            if (TutorialView* tutorial = TutorialView::Find(); tutorial && tutorial->Holding())
                tutorial->Dismiss();
        });
        EXPECT_TRUE(StepUntil([&] { return race().State == Racing::RaceState::ONRACE; }, 4.0));
        scene.StepSeconds(1.0, kDt);
    }
    // Puts `car` on the track a little before the pit entry, heading down the track, so that a test
    // need not wait a lap for it.
    void BeforeThePitEntry(CarStateManager& car) {
        const engine::Spline& track = *installer->Track;
        auto* objects = root->GetComponentInChildren<Scenes::TrackObjects>(true);
        const double entry = track.Project(objects->PitEntry->transform().Position());
        const engine::SplineSample at = track.Evaluate(track.Travel(entry, -30.0));
        car.transform().SetPosition(at.position);
        car.transform().SetRotation(at.Rotation());
    }
    Properties::TyreRef Compound(const std::string& name) const { return racetest::Catalog()->FindTyre(name); }
    // A compound other than `tyre`.
    Properties::TyreRef Other(const Properties::TyreRef& tyre) const {
        for (const auto& t : racetest::Catalog()->Tyres())
            if (t != tyre) return t;
        return tyre;
    }
    engine::Subscription _prompts;
    // Steps until `car` is back on the track after a stop; false if it never is.
    bool ThroughTheStop(CarStateManager& car, double seconds = 120.0) {
        BeforeThePitEntry(car);
        if (!StepUntil([&] { return car.PittingStatus.Value() == PitStatus::InPit; }, seconds)) return false;
        return StepUntil([&] { return car.PittingStatus.Value() == PitStatus::NoPit; }, 60.0);
    }
};

TEST(PitStop, AStopWithoutRepairChangesTyresAndRejoinsWithAFullTank) {
    PitWorld w;
    CarStateManager& car = w.player();
    engine::HapticsRecorder pulses;
    StopLog log;
    Racing::Pit::PitBox* box = BoxOf(w, car);
    ASSERT_TRUE(box);
    log.Watch(car, box);
    const Properties::TyreRef soft = w.Other(car.PropertyManager->Tyre.Value());
    ASSERT_NE(car.PropertyManager->Tyre.Value(), soft);

    car.SetPitStop(soft, false);
    ASSERT_TRUE(w.ThroughTheStop(car));

    EXPECT_EQ(log.pit, (std::vector<PitStatus>{PitStatus::WillPit, PitStatus::InPit, PitStatus::NoPit}));
    EXPECT_EQ(log.service, (std::vector<InPitStatus>{InPitStatus::TyreChange, InPitStatus::Move}));
    EXPECT_EQ(log.tyreChanges, 1);
    EXPECT_TRUE(log.changedAtBoxEnd) << "the compound changes at the end of the box spline";
    EXPECT_TRUE(log.changedWhileInPit);
    EXPECT_EQ(log.serviceWhenChanged, InPitStatus::Move);
    EXPECT_FLOAT_EQ(log.lifeWhenChanged, 1.0f);
    EXPECT_TRUE(log.camOnDuringService) << "the player's box cuts to its camera";
    EXPECT_EQ(pulses.Count(engine::HapticType::Medium), 4u) << "a pulse per wheel on the player's car";

    EXPECT_TRUE(car.IsRacing());
    EXPECT_EQ(car.PropertyManager->Tyre.Value(), soft);
    EXPECT_FLOAT_EQ(car.GetDistanceTravelled(), 0.0f);
    w.Step();
    EXPECT_NEAR(car.PropertyManager->TyreLifeTime.Value(), 1.0f, 1e-3f);
    EXPECT_NEAR(car.PropertyManager->FuelPercentage.Value(), 1.0f, 1e-3f);
    EXPECT_FALSE(box->GetComponentInChildren<engine::VirtualCamera>(true)->Enabled());
}

TEST(PitStop, ARepairFollowsTheTyresAndRestoresHealth) {
    PitWorld w;
    CarStateManager& car = w.player();
    car.PropertyManager->Crash();
    car.PropertyManager->Crash();
    ASSERT_LT(car.PropertyManager->HealthPercentage.Value(), 0.5f);
    StopLog log;
    log.Watch(car, BoxOf(w, car));
    car.SetPitStop(w.Compound("medium"), true);
    ASSERT_TRUE(w.ThroughTheStop(car));
    EXPECT_EQ(log.service,
              (std::vector<InPitStatus>{InPitStatus::TyreChange, InPitStatus::Repair, InPitStatus::Move}));
    EXPECT_FLOAT_EQ(car.PropertyManager->HealthPercentage.Value(), 1.0f);
    EXPECT_TRUE(car.IsRacing());
}

// A stop with a repair, frame by frame from the moment the car stands in its box: the lift (after
// 0.25 s, up to 0.1 over 1 s), the 2 s refuel, the 0.25 s lowering once the wheels are on, the 1 s
// wait after it, a repair of 1.5 to 3.0 s, and the player's "pit_exit" advert as the car drives off.
TEST(PitStop, TheBoxServiceKeepsItsTimes) {
    testsupport::RecordingPublisher publisher;
    PitWorld w;
    MonetizationService::IntersAvail = true;  // as in a race other than the tutorial
    CarStateManager& car = w.player();
    car.PropertyManager->Crash();
    car.GetRacingState()->DistanceTravelled = 60.0f / car.PropertyManager->Car->FuelConsumptionOverDistance;
    w.Step();
    ASSERT_NEAR(car.PropertyManager->Fuel(), 40.0f, 0.5f);
    car.SetPitStop(w.Other(car.PropertyManager->Tyre.Value()), true);
    w.BeforeThePitEntry(car);
    ASSERT_TRUE(w.StepUntil([&] { return car.InPittingStatus.Value() == InPitStatus::TyreChange; }, 120.0));

    struct Sample {
        double t;
        float y, fuel, health;
        InPitStatus status;
        size_t adverts;
    };
    std::vector<Sample> samples;
    const double arrived = w.scene.clock().time;
    auto record = [&] {
        size_t adverts = 0;
        for (const auto& c : publisher.calls) adverts += c == "interstitial pit_exit";
        samples.push_back({w.scene.clock().time - arrived, car.transform().Position().y,
                           car.PropertyManager->Fuel(), car.PropertyManager->Health(),
                           car.InPittingStatus.Value(), adverts});
    };
    record();
    while (car.InPittingStatus.Value() != InPitStatus::Move && samples.back().t < 20.0) {
        w.Step();
        record();
    }
    ASSERT_EQ(car.InPittingStatus.Value(), InPitStatus::Move);
    const double frame = RaceWorld::kDt * 1.5;
    auto firstTime = [&](auto holds) {
        for (const Sample& x : samples)
            if (holds(x)) return x.t;
        return -1.0;
    };

    // The lift.
    float peak = 0.0f;
    for (const Sample& x : samples) peak = std::max(peak, x.y);
    EXPECT_NEAR(peak, 0.1f, 1e-4f) << "lifted 0.1";
    EXPECT_LT(firstTime([](const Sample& x) { return x.y > 1e-5f; }), 0.25 + frame) << "after a 0.25 s delay";
    EXPECT_GT(firstTime([](const Sample& x) { return x.y > 1e-5f; }), 0.25 - frame);
    const double lowering = [&] {
        for (size_t i = 1; i < samples.size(); ++i)
            if (samples[i].y < samples[i - 1].y - 1e-6f) return samples[i - 1].t;
        return -1.0;
    }();
    ASSERT_GT(lowering, 0.0);
    if (lowering > 1.25 + frame) {
        EXPECT_NEAR(firstTime([](const Sample& x) { return x.y >= 0.1f - 1e-5f; }), 1.25, frame)
            << "up in 1 s";
    }

    // The refuel: a full tank 2 s after the car stands, not before.
    EXPECT_NEAR(firstTime([](const Sample& x) { return x.fuel >= 100.0f - 1e-3f; }), 2.0, frame);

    // Down in 0.25 s once the wheels are on, then a 1 s wait before the repair.
    EXPECT_NEAR(firstTime([&](const Sample& x) { return x.t > lowering && x.y <= 1e-5f; }) - lowering, 0.25,
                frame);
    const double repair = firstTime([](const Sample& x) { return x.status == InPitStatus::Repair; });
    EXPECT_NEAR(repair - lowering, 1.0, frame);

    // The repair takes 1.5 to 3.0 s and ends with full health as the car drives off.
    const double released = samples.back().t;
    EXPECT_GE(released - repair, 1.5 - frame);
    EXPECT_LE(released - repair, 3.0 + frame);
    EXPECT_NEAR(samples.back().health, 100.0f, 1e-3f);
    EXPECT_LT(samples[samples.size() - 3].health, 100.0f);

    // The advert, once, as the player's car leaves the box.
    EXPECT_EQ(samples[samples.size() - 2].adverts, 0u);
    EXPECT_EQ(samples.back().adverts, 1u);
    MonetizationService::IntersAvail = false;
}

// The repair time is drawn afresh for every stop, uniformly from 1.5 to 3.0 s.
TEST(PitStop, ARepairLastsOneAndAHalfToThreeSeconds) {
    std::vector<double> times;
    for (uint64_t seed : {11u, 12u, 13u, 14u, 15u, 16u}) {
        PitWorld w;
        engine::Random::InitState(seed);
        CarStateManager& car = w.player();
        car.PropertyManager->Crash();
        car.SetPitStop(w.Other(car.PropertyManager->Tyre.Value()), true);
        w.BeforeThePitEntry(car);
        ASSERT_TRUE(w.StepUntil([&] { return car.InPittingStatus.Value() == InPitStatus::Repair; }, 120.0));
        const double from = w.scene.clock().time;
        ASSERT_TRUE(w.StepUntil([&] { return car.InPittingStatus.Value() == InPitStatus::Move; }, 5.0));
        times.push_back(w.scene.clock().time - from);
        EXPECT_GE(times.back(), 1.5 - RaceWorld::kDt) << seed;
        EXPECT_LE(times.back(), 3.0 + RaceWorld::kDt) << seed;
    }
    const auto [shortest, longest] = std::minmax_element(times.begin(), times.end());
    EXPECT_GT(*longest - *shortest, 0.4) << "drawn afresh each time";
}

TEST(PitStop, AnOpponentsStopGoesThroughItsOwnBoxWithoutCameraOrPulses) {
    testsupport::RecordingPublisher publisher;
    PitWorld w(2);
    MonetizationService::IntersAvail = true;  // adverts allowed: still none for an opponent's stop
    CarStateManager* opponent = nullptr;
    for (auto& car : *w.installer->Cars())
        if (car != w.installer->PlayerCar()) opponent = car.get();
    ASSERT_TRUE(opponent);
    engine::HapticsRecorder pulses;
    StopLog log;
    log.Watch(*opponent, BoxOf(w, *opponent));
    opponent->SetPitStop(w.Compound("hard"), false);
    ASSERT_TRUE(w.ThroughTheStop(*opponent));
    EXPECT_EQ(log.service, (std::vector<InPitStatus>{InPitStatus::TyreChange, InPitStatus::Move}));
    EXPECT_FALSE(log.camOnDuringService);
    EXPECT_EQ(pulses.Count(), 0u);
    EXPECT_EQ(opponent->PropertyManager->Tyre.Value(), w.Compound("hard"));
    EXPECT_TRUE(publisher.calls.empty()) << publisher.calls.front();
    MonetizationService::IntersAvail = false;
}

// A knock-out's spin cannot reach a car in the pit lane: the car is out of the attack's reach and a
// spin asked of it is refused, so the stop always completes and the car rejoins racing.
TEST(PitStop, ASpinAskedOfACarInThePitLaneIsRefusedAndTheStopCompletes) {
    PitWorld w;
    CarStateManager& car = w.player();
    StopLog log;
    log.Watch(car, BoxOf(w, car));
    car.SetPitStop(w.Compound("soft"), false);
    w.BeforeThePitEntry(car);
    ASSERT_TRUE(w.StepUntil([&] { return car.PittingStatus.Value() == PitStatus::InPit; }, 120.0));
    // On the lane, in the box, and on the way out.
    car.Spin();
    EXPECT_TRUE(car.IsInPitLane());
    ASSERT_TRUE(w.StepUntil([&] { return car.InPittingStatus.Value() == InPitStatus::TyreChange; }, 60.0));
    car.Spin();
    ASSERT_TRUE(w.StepUntil([&] { return car.InPittingStatus.Value() == InPitStatus::Move; }, 30.0));
    car.Spin();
    EXPECT_FALSE(car.IsSpinning());
    ASSERT_TRUE(w.StepUntil([&] { return car.PittingStatus.Value() == PitStatus::NoPit; }, 60.0));
    EXPECT_TRUE(car.IsRacing());
    EXPECT_EQ(log.service, (std::vector<InPitStatus>{InPitStatus::TyreChange, InPitStatus::Move}));
    EXPECT_EQ(car.PropertyManager->Tyre.Value(), w.Compound("soft"));
}

// A driver without a box: the car drives the lane end to end, rejoins on the requested compound, and
// the missing box is logged.
TEST(PitStop, ADriverWithoutABoxDrivesThroughAndRejoins) {
    PitWorld w;
    CarStateManager& car = w.player();
    Racing::Pit::PitBox* box = BoxOf(w, car);
    ASSERT_TRUE(box);
    box->Driver = racetest::Driver("nobody");
    engine::LogCapture captured;
    StopLog log;
    log.Watch(car, nullptr);
    car.SetPitStop(w.Compound("hard"), true);
    ASSERT_TRUE(w.ThroughTheStop(car));
    EXPECT_EQ(captured.Count("There is no pit box for driver"), 1);
    EXPECT_TRUE(log.service.empty()) << "no service without a box";
    EXPECT_EQ(log.pit, (std::vector<PitStatus>{PitStatus::WillPit, PitStatus::InPit, PitStatus::NoPit}));
    EXPECT_TRUE(car.IsRacing());
    EXPECT_EQ(car.PropertyManager->Tyre.Value(), w.Compound("hard"));
    // Back on the track, driving on.
    const engine::Vec3 out = car.transform().Position();
    w.scene.StepSeconds(2.0, RaceWorld::kDt);
    EXPECT_GT(glm::distance(out, car.transform().Position()), 10.0f);
}

TEST(PitStop, ASecondStopAtTheSameBoxCountsItsWheelsAfresh) {
    PitWorld w;
    CarStateManager& car = w.player();
    engine::HapticsRecorder pulses;
    car.SetPitStop(w.Compound("soft"), false);
    ASSERT_TRUE(w.ThroughTheStop(car));
    car.SetPitStop(w.Compound("medium"), false);
    StopLog log;
    log.Watch(car, BoxOf(w, car));
    ASSERT_TRUE(w.ThroughTheStop(car));
    EXPECT_EQ(log.service, (std::vector<InPitStatus>{InPitStatus::TyreChange, InPitStatus::Move}));
    EXPECT_EQ(pulses.Count(engine::HapticType::Medium), 8u);
    EXPECT_EQ(car.PropertyManager->Tyre.Value(), w.Compound("medium"));
}

TEST(PitStop, TheCrewHoldsTheOldCompoundAndPutsTheRequestedOneOnEveryCorner) {
    PitWorld w;
    CarStateManager& car = w.player();
    Racing::Pit::PitBox* box = BoxOf(w, car);
    ASSERT_TRUE(box);
    const Properties::TyreRef old = car.PropertyManager->Tyre.Value();
    const Properties::TyreRef requested = w.Other(old);
    car.SetPitStop(requested, false);
    w.BeforeThePitEntry(car);
    ASSERT_TRUE(w.StepUntil([&] { return car.PittingStatus.Value() == PitStatus::InPit; }, 120.0));

    const auto crew = box->GetComponentsInChildren<Racing::Pit::PitTyreCrew>(true);
    ASSERT_EQ(crew.size(), 4u);
    auto band = [](const engine::MeshRenderer& wheel) { return wheel.SharedMaterial(1)->color; };
    for (auto* member : crew) {
        EXPECT_EQ(band(*member->_oldTyre), old->Color);
        EXPECT_EQ(band(*member->_newTyre), requested->Color);
        EXPECT_TRUE(member->_newTyre->gameObject().ActiveSelf());
    }

    // Through the service: each corner shows no wheel between its detach and its attach.
    auto& wheels = car.PropertyManager->TyreMesh;
    std::vector<bool> bare(4, false);
    while (car.PittingStatus.Value() == PitStatus::InPit && w.scene.clock().time < 600.0) {
        w.Step();
        for (int i = 0; i < 4; ++i)
            if (!wheels[Racing::Car::TyreLoc(i)]->Enabled()) bare[size_t(i)] = true;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(bare[size_t(i)]) << "corner " << i;
        EXPECT_TRUE(wheels[Racing::Car::TyreLoc(i)]->Enabled());
        EXPECT_EQ(band(*wheels[Racing::Car::TyreLoc(i)]), requested->Color);
    }
    for (auto* member : crew) EXPECT_FALSE(member->_newTyre->gameObject().ActiveSelf());
}

TEST(PitStop, TheLaneOffsetEasesInOnTheWayInAndIsSetAtOnceAfterTheBox) {
    PitWorld w(1, 8.0f);
    CarStateManager& car = w.player();
    auto* follower = car.GetComponent<engine::SplineFollower>();
    Racing::Pit::PitBox* box = BoxOf(w, car);
    car.SetPitStop(w.Other(car.PropertyManager->Tyre.Value()), false);
    w.BeforeThePitEntry(car);
    ASSERT_TRUE(w.StepUntil([&] { return car.PittingStatus.Value() == PitStatus::InPit; }, 60.0));
    // The approach: 0.5 s to the lane's start, then a drift of 1 unit to the side over 1 s.
    w.scene.StepSeconds(0.5 - RaceWorld::kDt * 1.5, RaceWorld::kDt);
    EXPECT_FLOAT_EQ(follower->Offset().x, 0.0f) << "no drift during the 0.5 s approach";
    w.scene.StepSeconds(0.1 + RaceWorld::kDt * 1.5, RaceWorld::kDt);
    ASSERT_TRUE(follower->Enabled());
    EXPECT_GT(follower->Offset().x, 0.0f);
    EXPECT_LT(follower->Offset().x, 0.5f);
    w.scene.StepSeconds(0.8, RaceWorld::kDt);
    EXPECT_LT(follower->Offset().x, 1.0f) << "the drift takes 1 s";
    EXPECT_GT(follower->Offset().x, 0.5f);
    w.scene.StepSeconds(0.1 + RaceWorld::kDt, RaceWorld::kDt);
    EXPECT_FLOAT_EQ(follower->Offset().x, 1.0f);
    // On the box spline the car runs on its centre; back on the lane, at the side at once.
    ASSERT_TRUE(w.StepUntil([&] { return follower->GetSpline() == box->_boxSpline; }, 60.0));
    EXPECT_FLOAT_EQ(follower->Offset().x, 0.0f);
    ASSERT_TRUE(w.StepUntil([&] { return follower->GetSpline() == car.PitLane; }, 60.0));
    EXPECT_FLOAT_EQ(follower->Offset().x, 1.0f);
}

TEST(PitStop, ABoxTriggerMeansNothingToACarOutsideThePitLane) {
    PitWorld w(2);
    CarStateManager& car = w.player();
    Racing::Pit::PitBox* box = BoxOf(w, car);
    auto& pit = static_cast<Racing::Car::States::PitState&>(car.State(CarStateManager::kPitState));
    ASSERT_FALSE(pit.InPit());
    pit.OnTriggerEnter(*box->GetComponent<engine::Collider>());
    w.Step();
    EXPECT_EQ(box->ServedCar(), nullptr);
    EXPECT_TRUE(car.IsRacing());
}

}  // namespace
