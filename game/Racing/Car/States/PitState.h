#pragma once
// PitState: the car in the pit lane. The car's spline follower carries it down the race's pit-lane
// spline at PitSpeed, into its driver's own pit box (whose box spline it follows through the service)
// and back onto the lane, to where the lane rejoins the track; there the car returns to racing
// (CarStateManager::ExitPit) with its distance reset, so that its tyres are new and its tank full. The
// requested compound is fitted when the car leaves the end of the box spline.
//
// A car always comes out at the end of the lane: a driver without a box drives through (an error is
// logged) and has the requested compound fitted there, and a stop that ends before the end of the lane
// (the car is taken out of this state) is abandoned cleanly: the box lets go and the request is
// withdrawn. The box is found by a scene-wide search once per pit entry.
//
// The follower is disabled outside this state. Its end-reached subscription and the approach tweens
// are held here and ended on exit.

#include <cstdint>

#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/spline/SplineFollower.h"
#include "game/Racing/Car/States/CarState.h"

namespace engine {
class Collider;
}
namespace Racing::Pit {
class PitBox;
}

namespace Racing::Car::States {

class PitState : public CarState {
public:
    // The approach from the pit entry to the start of the lane, and the drift to the lane's side.
    static constexpr float kApproachTime = 0.5f;
    static constexpr float kDriftTime = 1.0f;
    // The car runs this far to the side of the lane's centre line.
    static constexpr float kLaneOffset = 1.0f;

    // --- Authored.
    // Follow speed along the pit-lane and box splines, world units per second.
    float PitSpeed = 8.0f;

    void OnEnterState(CarStateManager& car) override;
    void OnExitState() override;
    void OnUpdateState() override {}

    // Hands the car to its own box when it meets the box's trigger.
    void OnTriggerEnter(engine::Collider& other) override;

    // True from the entry until the car reaches the end of the pit lane.
    bool InPit() const { return _inPit; }
    // The box serving this stop (empty when the driver has none, or between stops).
    Pit::PitBox* Box() const { return _box.get(); }

private:
    void OnApproached(uint64_t entry);
    void OnBoxDone(uint64_t entry);
    void OnPitExit(double percent);
    void FitRequestedTyre();

    engine::Ptr<engine::SplineFollower> _follower;
    engine::Ptr<CarStateManager> _car;
    engine::Ptr<Pit::PitBox> _box;
    bool _inPit = false;
    // The box has the car (from its trigger to the end of its box spline).
    bool _inBox = false;
    // The box already handed the car back, with the new compound fitted.
    bool _served = false;
    // Bumped at every entry, so that callbacks of an earlier stop do nothing.
    uint64_t _entry = 0;
    engine::Subscription _endReached;
};

}  // namespace Racing::Car::States
