#pragma once
// PitState: the car is in the pit lane. The car's spline follower carries it down the race's pit-lane
// spline at PitSpeed, from the pit entry to where the lane rejoins the track; there the requested
// compound is fitted and the car returns to racing (CarStateManager::ExitPit), with its distance
// reset so that the tyres are new and the tank full.
//
// Not in yet: the stop in the driver's own pit box (service, crew, repair, the box spline). Until the
// box takes the car, the lane is driven end to end and the compound is fitted at its end.
//
// The follower is disabled outside this state. Its end-reached subscription is held here and ended
// on exit.

#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/spline/SplineFollower.h"
#include "game/Racing/Car/States/CarState.h"

namespace Racing::Car::States {

class PitState : public CarState {
public:
    // --- Authored.
    // Follow speed along the pit-lane spline, world units per second.
    float PitSpeed = 8.0f;

    void OnEnterState(CarStateManager& car) override;
    void OnExitState() override;
    void OnUpdateState() override {}

    // True from the entry until the car reaches the end of the pit lane.
    bool InPit() const { return _inPit; }

private:
    void OnPitExit(double percent);

    engine::Ptr<engine::SplineFollower> _follower;
    engine::Ptr<CarStateManager> _car;
    bool _inPit = false;
    engine::Subscription _endReached;
};

}  // namespace Racing::Car::States
