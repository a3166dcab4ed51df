/*
 * Runs a pit stop as a chain of callbacks: Pit puts the car on the box spline, the mark there
 * starts the service, the crew's completions are counted until the last wheel is on, timers cover
 * lowering and repair, and the end of the spline hands the car back. Prepare comes earlier, so
 * that the crew is animated and painted before the car arrives. The steps share the current car,
 * its follower and the stop number `_stop`; delayed steps carry the number they began with and
 * give up when it has moved on.
 */
#include "game/Racing/Pit/PitBox.h"

#include <cassert>

#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/haptics/Haptics.h"
#include "engine/reactive/Timers.h"
#include "game/Game/AudioManager.h"
#include "game/Game/MonetizationService.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Pit/PitLifterCrew.h"
#include "game/Racing/Pit/PitTyreCrew.h"

namespace Racing::Pit {

void PitBox::Awake() {
    _pitCam = engine::Ptr<engine::VirtualCamera>(GetComponentInChildren<engine::VirtualCamera>(true));
    _tyreCrew.clear();
    for (PitTyreCrew* crew : GetComponentsInChildren<PitTyreCrew>(true)) _tyreCrew.emplace_back(crew);
    _lifter = engine::Ptr<PitLifterCrew>(GetComponentInChildren<PitLifterCrew>(true));
    if (Driver) {
        for (auto& crew : _tyreCrew) crew->SetMaterial(Driver->Material);
        if (auto* lifter = _lifter.get()) lifter->SetMaterial(Driver->Material);
    }
    // Registered once for the life of the box, not per stop, so the callback must check that the
    // follower passing the mark belongs to the car given to Pit.
    if (_boxSpline)
        _mark = _boxSpline->AddTrigger(_stopPercent, [this](engine::SplineFollower& follower) {
            if (&follower == _sf.get() && _car) PitPlaced();
        });
}

// Done in Start and not in Awake because PitTyreCrew::Awake switches its animator on, which could
// undo it.
void PitBox::Start() { AnimateCrew(false); }

void PitBox::AnimateCrew(bool on) {
    for (auto& crew : _tyreCrew)
        if (PitTyreCrew* c = crew.get())
            if (auto* anim = c->GetComponent<engine::Animator>()) anim->SetEnabled(on);
    if (PitLifterCrew* lifter = _lifter.get())
        if (auto* anim = lifter->GetComponent<engine::Animator>()) anim->SetEnabled(on);
}

bool PitBox::ServesPlayer() const { return Driver && Driver->IsPlayer; }

// The animators come on first, so that the crew's trigger and flag reach running ones. The
// requested compound is read at this moment; a later change does not repaint the crew until
// Prepare runs again.
void PitBox::Prepare(Car::CarStateManager& car) {
    AnimateCrew(true);
    const Properties::TyreRef& current = car.PropertyManager->Tyre.Value();
    const Properties::TyreRef& next = car.NextTyre.Value();
    for (auto& crew : _tyreCrew)
        if (PitTyreCrew* c = crew.get()) c->Prepare(current, next);
    if (auto* lifter = _lifter.get()) lifter->Prepare();
}

void PitBox::Pit(Car::CarStateManager& car, std::function<void()> onComplete) {
    assert(_boxSpline && "a pit box has its box spline");
    if (ServesPlayer())
        if (auto* cam = _pitCam.get()) cam->SetEnabled(true);
    // A new number before anything else, so that crew or timer callbacks left from an earlier stop
    // no longer match.
    ++_stop;
    _car = engine::Ptr<Car::CarStateManager>(&car);
    _onComplete = std::move(onComplete);
    _inService = false;
    _sf = engine::Ptr<engine::SplineFollower>(car.GetComponent<engine::SplineFollower>());
    engine::SplineFollower* sf = _sf.get();
    assert(sf && "a car carries a spline follower");
    // The follower starts at the beginning of the box spline with no offset from it, which puts
    // the stopping mark (0.5 by default) ahead of the car.
    sf->SetSpline(_boxSpline);
    sf->SetOffset(engine::Vec2(0.0f));
    sf->SetPercent(0.0);
    sf->RebuildImmediate();
    _exit = sf->OnEndReached().Subscribe([this](const double& p) { PitExit(p); });
}

void PitBox::PitPlaced() {
    Car::CarStateManager* car = _car.get();
    engine::SplineFollower* sf = _sf.get();
    // A second pass over the mark during the service must not lift, refuel and change wheels
    // again.
    if (!car || !sf || _inService) return;
    _inService = true;
    car->InPittingStatus.SetValue(Car::InPitStatus::TyreChange);
    // Halted before the car is placed by hand, since a running follower would move it off the
    // reference position.
    sf->SetEnabled(false);
    if (engine::Transform* at = _refPos.get()) {
        car->transform().SetPosition(at->Position());
        car->transform().SetRotation(at->Rotation());
    }
    if (auto* lifter = _lifter.get()) lifter->Lift(car->transform(), true);
    // Refuelling and the wheel change belong to every stop; only the repair depends on a request.
    car->PropertyManager->Refuel();

    _changed = 0;
    // A box without a tyre crew would hold the car for ever: its service goes straight on.
    if (_tyreCrew.empty()) {
        OnTyresChanged();
        return;
    }
    const uint64_t stop = _stop;
    for (auto& crew : _tyreCrew)
        if (PitTyreCrew* c = crew.get())
            c->ChangeTyre(*car, [this, stop] {
                // The crew's own timers and animations are not cancelled by Abandon, so a late
                // wheel is recognised by its old stop number and not counted.
                if (stop == _stop) OnTyreChanged();
            });
}

void PitBox::OnTyreChanged() {
    if (ServesPlayer()) {
        engine::Haptics::Pulse(engine::HapticType::Medium);
        AudioManager::Instance().PlayFX(FXType::PitWork, true);
    }
    ++_changed;
    // With four crew members, the first three completions only count up and the fourth moves the
    // stop on.
    if (_changed == int(_tyreCrew.size())) OnTyresChanged();
}

void PitBox::OnTyresChanged() {
    Car::CarStateManager* car = _car.get();
    if (!car) return;
    if (auto* lifter = _lifter.get()) lifter->Lift(car->transform(), false);
    const uint64_t stop = _stop;
    // Lowering takes 0.25 seconds of this 1 second wait, so the car is down well before it is
    // released.
    _timer = engine::Timer(kLowerWait, [this, stop] {
        Car::CarStateManager* c = _car.get();
        if (stop != _stop || !c) return;
        // Read after the wait, so a repair requested or withdrawn while the wheels were being
        // changed still counts.
        if (!c->WillRepair.Value()) {
            ServiceComplete();
            return;
        }
        c->InPittingStatus.SetValue(Car::InPitStatus::Repair);
        const float time = engine::Random::Range(1.5f, 3.0f);
        // The repair and the timer get the same random duration, so the release comes as the
        // repair time runs out. With the wait before it, the car stands 2.5 to 4 seconds after its
        // last wheel.
        c->PropertyManager->Repair(time);
        _timer = engine::Timer(double(time), [this, stop] {
            if (stop == _stop) ServiceComplete();
        });
    });
}

// Ends the service but not the stop: the follower runs on from the mark, and `_exit` stays
// subscribed until the car reaches the end of the spline.
void PitBox::ServiceComplete() {
    Car::CarStateManager* car = _car.get();
    _inService = false;
    if (engine::SplineFollower* sf = _sf.get()) sf->SetEnabled(true);
    if (car) car->InPittingStatus.SetValue(Car::InPitStatus::Move);
    if (auto* cam = _pitCam.get()) cam->SetEnabled(false);
    if (ServesPlayer()) MonetizationService::ShowInter("pit_exit");
}

void PitBox::PitExit(double) {
    // Taken first: the pit state moves the follower back onto the lane from the completion.
    auto done = std::move(_onComplete);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly.
    _onComplete = nullptr;
    if (done) done();
    _exit.Dispose();
    AnimateCrew(false);
}

void PitBox::Abandon(Car::CarStateManager& car) {
    // Ignores a car that this box is not holding, so another car's stop is not disturbed.
    if (_car.get() != &car) return;
    ++_stop;
    _exit.Dispose();
    _timer.Dispose();
    _onComplete = nullptr;
    // Before the service the car has not been lifted, so there is nothing to lower.
    if (_inService) {
        if (auto* lifter = _lifter.get()) lifter->Lift(car.transform(), false);
        _inService = false;
    }
    car.InPittingStatus.SetValue(Car::InPitStatus::Move);
    if (auto* cam = _pitCam.get()) cam->SetEnabled(false);
    // With no car held, the mark on the spline stays inactive until the next Pit.
    _car.reset();
    AnimateCrew(false);
}

}  // namespace Racing::Pit
