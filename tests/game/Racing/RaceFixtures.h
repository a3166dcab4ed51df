/*
 * Builds the parts of a race in code, each call making fresh objects, so a test can change one
 * without touching another. The driver, car and tyre definitions go into StillCar, which wires
 * them to a car in the scene. The track from CircleTrack is meant to be shared: give the same
 * spline to FinishLine and PlaceAt, and a percent means the same spot for both. Nothing here steps
 * the scene; that is left to the test.
 */
#pragma once
// Small race worlds for the race tests: a round track, definitions, and cars made of the real car
// components that stand wherever a test puts them (their "racing" state is the standing state), so a
// test moves them over the finish line by hand.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePositioner.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Properties/CarPropertiesSO.h"
#include "game/Properties/DriverPropertiesSO.h"
#include "game/Properties/RacePropertiesSO.h"
#include "game/Properties/TyrePropertiesSO.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/States/StartingState.h"

namespace racetest {

// Two calls with the same name still give two separate objects, so keep the returned reference
// when cars should share a compound.
inline Properties::TyreRef Tyre(const std::string& name, float burnout = 1000.0f) {
    auto t = std::make_shared<Properties::TyrePropertiesSO>();
    t->Name = name;
    // The first letter, "soft" giving "s"; an empty name gives an empty alias, since substr at the
    // end of a string is valid.
    t->Alias = name.substr(0, 1);
    t->BurnoutDistance = burnout;
    return t;
}

inline Properties::DriverRef Driver(const std::string& alias, bool player = false) {
    auto d = std::make_shared<Properties::DriverPropertiesSO>();
    d->Name = alias;
    d->Alias = alias;
    d->FullName = alias + " Driver";
    d->IsPlayer = player;
    return d;
}

inline Properties::CarRef CarModel(bool player = false) {
    auto c = std::make_shared<Properties::CarPropertiesSO>();
    c->Name = player ? "player_car" : "car";
    c->IsPlayer = player;
    return c;
}

// The race definition gets one prize per car, falling by 100 a place: three cars give 1000, 900
// and 800. The eleventh prize is 0 and later ones are negative.
inline Properties::RaceRef RaceDef(int laps, int cars, bool tutorial = false) {
    auto r = std::make_shared<Properties::RacePropertiesSO>();
    r->Name = tutorial ? "Test Tutorial" : "Test Race";
    r->LapCount = laps;
    r->IsTutorial = tutorial;
    for (int i = 0; i < cars; ++i) r->PrizeTable.push_back(1000 - 100 * i);
    return r;
}

// A closed circle of `points` control points, driven clockwise seen from above.
inline std::shared_ptr<engine::Spline> CircleTrack(float radius = 60.0f, int points = 16) {
    std::vector<engine::SplinePoint> pts;
    for (int i = 0; i < points; ++i) {
        // The angle runs from +z towards +x: with the defaults, point 0 is at (0, 0, 60) and point
        // 4, a quarter of the way round, at (60, 0, 0).
        const float a = 2.0f * engine::kPi * float(i) / float(points);
        pts.emplace_back(engine::Vec3(radius * std::sin(a), 0.0f, radius * std::cos(a)), 12.0f);
    }
    auto s = std::make_shared<engine::Spline>(engine::SplineType::PassThrough);
    s->SetPoints(std::move(pts));
    // The loop stops one step short of a full turn, so no point is doubled; closing the spline
    // joins the last point to the first.
    s->SetClosed(true);
    return s;
}

inline engine::SplinePositioner& FinishLine(engine::Scene& scene, std::shared_ptr<engine::Spline> track, double at,
                                            engine::GameObject* parent = nullptr) {
    engine::GameObject& g = scene.CreateGameObject("Finish", parent);
    auto& finish = g.AddComponent<engine::SplinePositioner>();
    finish.SetSpline(std::move(track));
    finish.SetPercent(at);
    return finish;
}

// A car that stands still: the standing state serves under every key. Built as a template, so that its
// components wake once it is complete.
inline Racing::Car::CarStateManager& StillCar(engine::Scene& scene, const Properties::DriverRef& driver,
                                              const Properties::CarRef& model, const Properties::TyreRef& tyre,
                                              engine::GameObject* parent = nullptr) {
    // The lambda captures the arguments by reference, which holds because the template is
    // instantiated before this function returns.
    engine::Template t{"StillCar", [&](engine::Scene& s) -> engine::GameObject& {
                           engine::GameObject& g = s.CreateGameObject("Car " + driver->Alias);
                           auto& standing = g.AddComponent<Racing::Car::States::StartingState>();
                           auto& props = g.AddComponent<Racing::Car::CarPropertyManager>();
                           props.Driver = driver;
                           props.Car = model;
                           props.Tyre.SetValue(tyre);
                           g.AddComponent<CarRaceInfo>();
                           auto& car = g.AddComponent<Racing::Car::CarStateManager>();
                           const engine::Ptr<Racing::Car::States::CarState> state(&standing);
                           // All three keys share one component, so a change of key still lands in
                           // the same standing state.
                           car._states.Load({{Racing::Car::CarStateManager::kStartingState, state},
                                             {Racing::Car::CarStateManager::kRacingState, state},
                                             {Racing::Car::CarStateManager::kPitState, state}});
                           return g;
                       }};
    return *scene.Instantiate(t, parent).GetComponent<Racing::Car::CarStateManager>();
}

// Moves the position only; the car keeps the rotation it had.
inline void PlaceAt(Racing::Car::CarStateManager& car, const engine::Spline& track, double percent) {
    car.transform().SetPosition(track.EvaluatePosition(percent));
}

}  // namespace racetest
