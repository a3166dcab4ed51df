// Whole pit stops, from the request to the rejoin, through the pit lane and the driver's own box: the
// service phases, the compound fitted at the end of the box spline, fresh tyres and a full tank after
// the exit, the player's camera and pulses, and the two ways a stop could strand a car.
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/haptics/HapticsRecorder.h"
#include "engine/physics/Collider.h"
#include "engine/spline/SplineFollower.h"
#include "game/Racing/Car/States/PitState.h"
#include "game/Racing/Pit/PitBox.h"
#include "game/Racing/Pit/PitTyreCrew.h"
#include "game/Racing/RaceFixtures.h"
#include "game/Racing/RaceWorld.h"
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
// three times as fast as the game's, to spare the tests' time.
struct PitWorld : RaceWorld {
    // Three times the game's pit speed, so that the tests need not wait; a test that times the lane
    // against the boxes' places asks for the game's own.
    explicit PitWorld(int cars = 1, float pitSpeed = 24.0f)
        : RaceWorld(RaceCopy("", 3, cars), {.PitSpeed = pitSpeed}) {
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

TEST(PitStop, AnOpponentsStopGoesThroughItsOwnBoxWithoutCameraOrPulses) {
    PitWorld w(2);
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
    // The approach: the follower waits, then drifts a unit to the side over a second.
    w.scene.StepSeconds(Racing::Car::States::PitState::kApproachTime + 0.1, RaceWorld::kDt);
    ASSERT_TRUE(follower->Enabled());
    EXPECT_GT(follower->Offset().x, 0.0f);
    EXPECT_LT(follower->Offset().x, 0.5f);
    w.scene.StepSeconds(Racing::Car::States::PitState::kDriftTime, RaceWorld::kDt);
    EXPECT_FLOAT_EQ(follower->Offset().x, Racing::Car::States::PitState::kLaneOffset);
    // On the box spline the car runs on its centre; back on the lane, at the side at once.
    ASSERT_TRUE(w.StepUntil([&] { return follower->GetSpline() == box->_boxSpline; }, 60.0));
    EXPECT_FLOAT_EQ(follower->Offset().x, 0.0f);
    ASSERT_TRUE(w.StepUntil([&] { return follower->GetSpline() == car.PitLane; }, 60.0));
    EXPECT_FLOAT_EQ(follower->Offset().x, Racing::Car::States::PitState::kLaneOffset);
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
