#pragma once
// StartingState: the car stands still. A new car starts here (on the grid); the knock-out and the spin
// park a car here while their scripted moves carry it.

#include "game/Racing/Car/States/CarState.h"

namespace Racing::Car::States {

class StartingState : public CarState {
public:
    void OnEnterState(CarStateManager&) override {}
    void OnExitState() override {}
    void OnUpdateState() override {}
};

}  // namespace Racing::Car::States
