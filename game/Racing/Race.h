#pragma once
// Race: the score keeper of one race. It holds the race definition, moves through the race states,
// starts the cars, decides when each car has finished, and after every frame's updates sorts the cars
// into the standings and publishes each car's place and the lap counter the HUD shows.
//
// One per race template, beside the RaceInstaller, which sets it up (Init, once, when it first runs),
// starts it when the lights turn green (StartRace) and freezes it when the results come in (EndRace).
// The car list is shared with the installer: Init keeps the installer's very list and reorders it into
// standings order after every frame (index 0 is the leader). The subscriptions made by StartRace are
// bound to the race object and end with the race copy.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePositioner.h"
#include "game/Properties/RacePropertiesSO.h"

namespace Racing {

namespace Car {
class CarStateManager;
}
class RacingLineManager;

enum class RaceState {
    PRERACE = 0,   // set up, cars on the grid; the qualifying lap and the grid screen may be running
    ONRACE = 1,    // the race is running
    POSTRACE = 2,  // the first car has completed the race; every other car finishes at its next crossing
    ENDRACE = 3,   // the results are shown; the standings are frozen
};

// The cars of a race, in grid order before the start and in standings order from then on.
using CarList = std::vector<engine::Ptr<Car::CarStateManager>>;

class Race : public engine::Component {
public:
    // The number of racing-line passes, which is also the number of lines and the highest quality.
    static constexpr int kRacingLinePasses = 20;

    // --- Authored: the race definition (laps, tutorial flag, prize table, name).
    Properties::RaceRef Info;

    // --- Published.
    // The lap the HUD shows: the leader's lap, capped at the race's lap count. 0 before the leader's
    // first crossing of the finish line.
    engine::ReactiveProperty<int> CurrentLap{1};
    RaceState State = RaceState::PRERACE;

    // Prepares the race: keeps the installer's car list, the splines and the finish line, and generates
    // the racing lines (synchronously). Called once, before the qualifying lap. `cars` must not be empty.
    void Init(std::shared_ptr<CarList> cars, std::shared_ptr<engine::Spline> track,
              std::shared_ptr<engine::Spline> pitLane, engine::Ptr<engine::SplinePositioner> finish);
    // Starts every car, in list order. Called when the start lights turn green.
    void StartRace();
    // Freezes the standings and returns the cars in final standings order.
    const CarList& EndRace();

    const std::shared_ptr<CarList>& Cars() const { return _cars; }
    const std::shared_ptr<const RacingLineManager>& LineManager() const { return _lineManager; }

protected:
    // The standings update, after every frame's updates (also before the start, when it keeps the
    // grid order).
    void LateUpdate() override;

private:
    // Orders the unfinished cars by laps and lap fraction among the indices they hold; a finished car
    // keeps its index for the rest of the race.
    void SortCars();
    void OnLap(Car::CarStateManager& car, int lap);

    std::shared_ptr<CarList> _cars;
    std::shared_ptr<const RacingLineManager> _lineManager;
    std::shared_ptr<engine::Spline> _pitLane;
    std::shared_ptr<engine::Spline> _track;
    engine::Ptr<engine::SplinePositioner> _finish;
    // Scratch of SortCars, kept to spare an allocation per frame.
    std::vector<engine::Ptr<Car::CarStateManager>> _order;
};

}  // namespace Racing
