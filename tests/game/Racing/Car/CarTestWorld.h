#pragma once
// A small world for the car tests: a short track built in the test — two long, nearly straight sides
// joined by bends whose curvature grows smoothly (a superellipse, driven clockwise seen from above) —
// its racing lines, plain definitions with no tyre effects, and cars made by the real car template.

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
inline constexpr float kHalfWidth = 40.0f;   // of the oval, along x
inline constexpr float kHalfLength = 90.0f;  // along z
inline constexpr float kWidth = 12.0f;       // of the road

// The first side of the oval at height `z` (-90 .. 90): it starts at (0, 0, 0) heading +Z and is all
// but straight for |z| below about 45; beyond that it bends to the right, ever more sharply.
inline Vec3 Side(float z) {
    const float u = std::abs(z) / kHalfLength;
    return Vec3(kHalfWidth * (1.0f - std::pow(std::max(0.0f, 1.0f - std::pow(u, 4.0f)), 0.25f)), 0.0f, z);
}
inline Vec3 SideForward(float z) { return glm::normalize(Side(z + 0.5f) - Side(z - 0.5f)); }

// |x / a|^4 + |z / b|^4 = 1 through (0, 0, 0), centred on (a, 0, 0); 100 points, index 0 at the start.
inline std::shared_ptr<Content::TrackData> OvalTrack() {
    auto t = std::make_shared<Content::TrackData>();
    t->Name = "oval";
    const int n = 100;
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * engine::kPi * float(i) / float(n);
        const float c = std::cos(a), s = std::sin(a);
        const float x = kHalfWidth - kHalfWidth * std::copysign(std::sqrt(std::abs(c)), c);
        const float z = kHalfLength * std::copysign(std::sqrt(std::abs(s)), s);
        t->CentreLine.push_back({Vec3(x, 0.0f, z), kWidth});
    }
    t->FinishPercent = 0.1f;
    t->Grid = {{Side(-20.0f), 0.0f}, {Side(-30.0f), 0.0f}};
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
