#include "game/Racing/Car/States/PitState.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"

namespace Racing::Car::States {

void PitState::OnEnterState(CarStateManager& car) {
    _inPit = true;
    _car = engine::Ptr<CarStateManager>(&car);
    _follower = engine::Ptr<engine::SplineFollower>(car.GetComponent<engine::SplineFollower>());
    engine::SplineFollower* follower = _follower.get();
    assert(follower && "a car carries a spline follower for the pit lane");
    assert(car.PitLane && "a car enters the pit lane only after StartRace handed it the lane");
    follower->SetSpline(car.PitLane);
    follower->SetFollowSpeed(PitSpeed);

    // Turn and roll onto the start of the lane, then follow it.
    engine::Transform& tr = car.transform();
    const engine::Vec3 laneStart = car.PitLane->GetPointPosition(0);
    const engine::Vec3 look = laneStart - tr.Position();
    if (glm::dot(look, look) > 1e-8f) engine::Tweens::Rotate(tr, engine::LookRotation(look), 0.5f);
    engine::Tweens::Move(tr, laneStart, 0.5f).SetEase(engine::Ease::Linear).OnComplete([this] {
        engine::SplineFollower* f = _follower.get();
        if (!f || !IsActive) return;
        f->SetPercent(0.0);
        f->SetOffset(engine::Vec2(0.0f));
        f->SetEnabled(true);
        f->RebuildImmediate();
        _endReached = f->OnEndReached().Subscribe([this](const double& p) { OnPitExit(p); });
    });
}

void PitState::OnExitState() {
    _endReached.Dispose();
    if (engine::SplineFollower* f = _follower.get()) f->SetEnabled(false);
}

void PitState::OnPitExit(double) {
    _inPit = false;
    CarStateManager* car = _car.get();
    if (!car) return;
    if (const Properties::TyreRef& tyre = car->NextTyre.Value())
        if (CarPropertyManager* props = car->PropertyManager.get()) props->SetTyre(tyre);
    car->ExitPit();
}

}  // namespace Racing::Car::States
