#pragma once
// CarState: the base of a car's states (standing, racing, in the pit lane). A state is a component of
// the car's object, authored once per car and per state and registered in the car's state table by
// key; the car's CarStateManager makes exactly one of them current and drives it. A state never
// switches itself: it asks its car (ExitPit) and the manager calls the exit and enter operations.

#include "engine/core/Component.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Car::States {

class CarState : public engine::Component {
public:
    // True while this is the car's current state. Written by the state machine on every switch; the
    // initial state of a new car is current without being flagged.
    bool IsActive = false;

    // The state becomes current; `car` is the owning car (the same one on every call).
    virtual void OnEnterState(CarStateManager& car) = 0;
    // The state stops being current.
    virtual void OnExitState() = 0;
    // Once per frame while current, from the car's own Update.
    virtual void OnUpdateState() = 0;
};

}  // namespace Racing::Car::States
