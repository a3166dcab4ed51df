#pragma once
// The two phases a car publishes about its pit stops: whether a stop is requested or running
// (PitStatus, written by CarStateManager) and what the crew is doing while the car stands in its box
// (InPitStatus, written by the pit box).

namespace Racing::Car {

enum class PitStatus {
    WillPit = 0,  // a stop is requested; the car turns into the pit lane at the next pit entry
    InPit = 1,    // the car is in the pit lane
    NoPit = 2,    // no stop requested
};

enum class InPitStatus {
    Move = 0,        // moving (also outside the pit lane)
    TyreChange = 1,  // standing in the box, tyres and fuel being serviced
    Repair = 2,      // repair under way
};

}  // namespace Racing::Car
