#pragma once
// A small world for the car tests: a short track built in the test (a long straight, a half-circle
// bend, a straight back and a second bend: a stadium oval driven clockwise seen from above), its
// racing lines, plain definitions with no tyre effects, and cars made by the real car template.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/Content/TrackData.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/States/RacingState.h"
#include "game/Racing/RacingLineManager.h"
#include "game/Scenes/CarTemplate.h"
#include "game/Scenes/TrackBuilder.h"

namespace cartest {

using engine::Vec3;
using Racing::Car::CarStateManager;
using Racing::Car::States::RacingState;

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr float kStraight = 120.0f;
inline constexpr float kRadius = 30.0f;
inline constexpr float kWidth = 12.0f;

// The oval: from (0, 0, 0) up the straight along +Z, round the bend to x = 2 R, down the straight
// along -Z and round the second bend back. Points about 5 units apart.
inline std::shared_ptr<Content::TrackData> OvalTrack() {
    auto t = std::make_shared<Content::TrackData>();
    t->Name = "oval";
    auto add = [&](Vec3 p) { t->CentreLine.push_back({p, kWidth}); };
    const int straightPoints = int(kStraight / 5.0f);
    const int bendPoints = 18;
    for (int i = 0; i < straightPoints; ++i) add(Vec3(0.0f, 0.0f, 5.0f * float(i)));
    for (int i = 0; i < bendPoints; ++i) {
        const float a = engine::kPi * float(i) / float(bendPoints);
        add(Vec3(kRadius - kRadius * std::cos(a), 0.0f, kStraight + kRadius * std::sin(a)));
    }
    for (int i = 0; i < straightPoints; ++i) add(Vec3(2.0f * kRadius, 0.0f, kStraight - 5.0f * float(i)));
    for (int i = 0; i < bendPoints; ++i) {
        const float a = engine::kPi * float(i) / float(bendPoints);
        add(Vec3(kRadius + kRadius * std::cos(a), 0.0f, -kRadius * std::sin(a)));
    }
    t->FinishPercent = 0.1f;
    t->Grid = {{Vec3(0.0f, 0.0f, 20.0f), 0.0f}, {Vec3(0.0f, 0.0f, 10.0f), 0.0f}};
    t->PitLane = {{Vec3(-20.0f, 0.0f, 0.0f), 6.0f}, {Vec3(-20.0f, 0.0f, 40.0f), 6.0f}, {Vec3(-20.0f, 0.0f, 80.0f), 6.0f}};
    t->PitEntry = {{Vec3(-20.0f, 1.0f, -5.0f), Vec3(8.0f, 2.0f, 1.0f), 0.0f}, "PitEntry"};
    return t;
}

// A car model with round figures and a straight-line acceleration curve: the factor is the cosine.
inline Properties::CarRef PlainCar(bool player = false) {
    auto c = std::make_shared<Properties::CarPropertiesSO>();
    c->Name = player ? "player_car" : "car";
    c->IsPlayer = player;
    c->TopSpeed = 30.0f;
    c->MinSpeed = 5.0f;
    c->Acceleration = 10.0f;
    c->BrakeDistance = 8.0f;
    c->AccCurve = engine::Curve::Linear(-1.0f, -1.0f, 1.0f, 1.0f);
    c->FuelConsumptionOverDistance = 0.02f;
    c->DamageOverTime = 0.1f;
    return c;
}

inline Properties::DriverRef PlainDriver(const std::string& alias, bool player = false) {
    auto d = std::make_shared<Properties::DriverPropertiesSO>();
    d->Name = alias;
    d->Alias = alias;
    d->IsPlayer = player;
    d->Material.Name = alias;
    d->Material.BaseColor = engine::Rgba(200, 30, 30);
    return d;
}

// A compound that changes no figure.
inline Properties::TyreRef PlainTyre(float burnout = 1000.0f, const std::string& name = "plain") {
    auto t = std::make_shared<Properties::TyrePropertiesSO>();
    t->Name = name;
    t->BurnoutDistance = burnout;
    t->Color = engine::Rgba(230, 200, 20);
    return t;
}

class CarTestWorld {
public:
    explicit CarTestWorld(std::shared_ptr<Content::TrackData> data = OvalTrack()) {
        track = &Scenes::BuildTrack(scene, data);
        auto made = std::make_shared<Racing::RacingLineManager>();
        made->Init(*track->Track, RacingState::kLineQualityFactor);
        lines = made;
    }

    // A car standing at `position` heading along `forward` (flat).
    CarStateManager& AddCar(const Properties::DriverRef& driver, Vec3 position, Vec3 forward = Vec3(0, 0, 1),
                            Properties::CarRef car = nullptr, Properties::TyreRef tyre = nullptr,
                            const Scenes::CarTemplateSettings& settings = {}) {
        if (!car) car = PlainCar(driver->IsPlayer);
        if (!tyre) tyre = PlainTyre();
        CarStateManager& c = Scenes::BuildCar(scene, car, driver, tyre, settings);
        c.transform().SetPosition(position);
        c.transform().SetRotation(engine::LookRotation(forward));
        return c;
    }

    // Switches `car` into its racing state, as the race does at the start.
    void Start(CarStateManager& car, int lapCount = 3) {
        car.StartRace(lines, track->Track, track->PitLane, track->Finish, lapCount);
    }

    // A point on the track's centre line, `lateral` to its right.
    Vec3 OnTrack(double percent, float lateral = 0.0f) const {
        const engine::SplineSample s = track->Track->Evaluate(percent);
        return s.position + s.right * lateral;
    }
    Vec3 ForwardAt(double percent) const { return track->Track->Evaluate(percent).forward; }

    // A solid box on the barrier layer (a wall for the rays).
    engine::GameObject& AddWall(Vec3 center, Vec3 size, float yaw = 0.0f) {
        engine::GameObject& g = scene.CreateGameObject("Wall");
        g.SetLayer(Scenes::kBarrierLayer);
        g.transform().SetPosition(center);
        g.transform().SetRotation(engine::AngleAxis(yaw, Vec3(0, 1, 0)));
        g.AddComponent<engine::BoxCollider>(size);
        return g;
    }

    void Step(int frames = 1, float dt = kDt) { scene.StepFrames(frames, dt); }
    void StepSeconds(double seconds, float dt = kDt) { scene.StepSeconds(seconds, dt); }

    static RacingState& Racing(CarStateManager& car) { return *car.GetRacingState(); }
    static Racing::Car::CarPropertyManager& Props(CarStateManager& car) { return *car.PropertyManager; }

    engine::Scene scene;
    Scenes::TrackObjects* track = nullptr;
    std::shared_ptr<const Racing::RacingLineManager> lines;
};

}  // namespace cartest
