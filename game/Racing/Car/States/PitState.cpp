#include "game/Racing/Car/States/PitState.h"

#include <cassert>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Pit/PitBox.h"

namespace Racing::Car::States {

void PitState::OnEnterState(CarStateManager& car) {
    const uint64_t entry = ++_entry;
    _inPit = true;
    _inBox = false;
    _served = false;
    _car = engine::Ptr<CarStateManager>(&car);
    _follower = engine::Ptr<engine::SplineFollower>(car.GetComponent<engine::SplineFollower>());
    engine::SplineFollower* follower = _follower.get();
    assert(follower && "a car carries a spline follower for the pit lane");
    assert(car.PitLane && "a car enters the pit lane only after StartRace handed it the lane");
    follower->SetSpline(car.PitLane);
    follower->SetFollowSpeed(PitSpeed);

    // Turn and roll onto the start of the lane.
    engine::Transform& tr = car.transform();
    const engine::Vec3 laneStart = car.PitLane->GetPointPosition(0);
    const engine::Vec3 look = laneStart - tr.Position();
    if (glm::dot(look, look) > 1e-8f) engine::Tweens::Rotate(tr, engine::LookRotation(look), kApproachTime);
    engine::Tweens::Move(tr, laneStart, kApproachTime).SetEase(engine::Ease::Linear).OnComplete([this, entry] {
        OnApproached(entry);
    });

    // The crew gets ready while the car comes down the lane.
    _box.reset();
    const Properties::DriverRef& driver = car.PropertyManager->Driver;
    for (Pit::PitBox* box : scene().FindObjectsOfType<Pit::PitBox>())
        if (box->Driver == driver) {
            _box = engine::Ptr<Pit::PitBox>(box);
            break;
        }
    if (Pit::PitBox* box = _box.get())
        box->Prepare(car);
    else
        engine::Log::Error("There is no pit box for driver " + (driver ? driver->Name : std::string("?")) +
                           ": the car drives through the pit lane.");
}

void PitState::OnApproached(uint64_t entry) {
    engine::SplineFollower* f = _follower.get();
    // A stale approach (the car left the state meanwhile), or a box that took the car already.
    if (entry != _entry || !_inPit || _inBox || !f) return;
    f->SetPercent(0.0);
    f->SetOffset(engine::Vec2(0.0f));
    f->SetEnabled(true);
    f->RebuildImmediate();
    engine::Ptr<engine::SplineFollower> keep(f);
    engine::Tweens::To([keep] { return keep ? keep->Offset() : engine::Vec2(0.0f); },
                       [keep](const engine::Vec2& v) {
                           if (auto* sf = keep.get()) sf->SetOffset(v);
                       },
                       engine::Vec2(kLaneOffset, 0.0f), kDriftTime)
        .SetTarget(*f);
    // Down the whole lane: a car that meets no box of its own still comes out at the end.
    _endReached = f->OnEndReached().Subscribe([this](const double& p) { OnPitExit(p); });
}

void PitState::OnTriggerEnter(engine::Collider& other) {
    if (!_inPit || _inBox || _served) return;
    if (!other.gameObject().CompareTag("PitBox")) return;
    auto* box = other.gameObject().GetComponent<Pit::PitBox>();
    CarStateManager* car = _car.get();
    if (!box || !car || box->Driver != car->PropertyManager->Driver) return;
    _box = engine::Ptr<Pit::PitBox>(box);
    _inBox = true;
    // The lane's end belongs to the run after the box.
    _endReached.Dispose();
    if (engine::SplineFollower* f = _follower.get()) engine::Tweens::Kill(*f);
    const uint64_t entry = _entry;
    box->Pit(*car, [this, entry] { OnBoxDone(entry); });
}

void PitState::FitRequestedTyre() {
    CarStateManager* car = _car.get();
    if (!car) return;
    if (const Properties::TyreRef& tyre = car->NextTyre.Value()) car->PropertyManager->SetTyre(tyre);
}

void PitState::OnBoxDone(uint64_t entry) {
    if (entry != _entry || !_inPit) return;
    _inBox = false;
    _served = true;
    FitRequestedTyre();
    CarStateManager* car = _car.get();
    engine::SplineFollower* f = _follower.get();
    if (!car || !f) return;
    const double at = car->PitLane->Project(car->transform().Position(), 0.0, 1.0);
    f->SetSpline(car->PitLane);
    f->SetOffset(engine::Vec2(kLaneOffset, 0.0f));
    f->SetPercent(at);
    f->RebuildImmediate();
    _endReached = f->OnEndReached().Subscribe([this](const double& p) { OnPitExit(p); });
}

void PitState::OnPitExit(double) {
    // Only the end of the lane counts: during the box phase this subscription is not held.
    _endReached.Dispose();
    _inPit = false;
    // A drive-through without a box still comes out on fresh tyres: the compound matches them.
    if (!_served) FitRequestedTyre();
    if (CarStateManager* car = _car.get()) car->ExitPit();
}

void PitState::OnExitState() {
    _endReached.Dispose();
    if (engine::SplineFollower* f = _follower.get()) {
        engine::Tweens::Kill(*f);
        f->SetEnabled(false);
    }
    CarStateManager* car = _car.get();
    if (_inPit && car) {
        // Left before the end of the lane: the stop is abandoned, never left half done.
        engine::Tweens::Kill(car->transform());
        if (Pit::PitBox* box = _box.get()) box->Abandon(*car);
        _inPit = false;
        _inBox = false;
        ++_entry;
        // Taken out by anything but the pit exit (which has already set the car's status): the request
        // is withdrawn, so that the car is never left marked as in the pit lane.
        if (car->PittingStatus.Value() == PitStatus::InPit) car->CancelPitStop();
    }
}

}  // namespace Racing::Car::States
