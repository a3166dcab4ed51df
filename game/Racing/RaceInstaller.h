#pragma once
// RaceInstaller: the director of one race. When the race copy is created it finds the race controller,
// the cars and the views, shuffles the cars onto the grid, binds the views and sets the race up; then
// it runs the qualifying lap (a show lap of a separate car), offers the grid screen, runs the start
// lights and starts the race 3 seconds after the start press, and 3 seconds after the player's car has
// finished shows the results with the prize for the player's place. The tutorial skips the qualifying
// lap and the grid screen.
//
// One per race template; lives with the race copy. Its watch, timers and subscriptions are bound to its
// object and die with the copy. It looks its collaborators up within its own race copy, never in the
// rest of the scene (the garage, or a copy being torn down).
//
// The grid order is a uniform random shuffle; the qualifying lap decides nothing, and the qualifying
// result the player sees is the player's slot in that shuffle.

#include <memory>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Subscription.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePositioner.h"
#include "game/Racing/Race.h"

namespace Racing {

namespace Car {
class CarStateManager;
namespace Views {
class PlayerCarView;
}
}  // namespace Car
namespace Views {
class StartLigthView;
class RaceView;
class StandingsView;
class ResultView;
class PlayerResultView;
}  // namespace Views


class RaceInstaller : public engine::Component {
public:
    // From the start press to the green lights and the start of the race.
    static constexpr float kStartDelay = 3.0f;
    // From the player's finish to the results.
    static constexpr double kResultsDelay = 3.0;
    // From the start of the qualifying stage to the qualifying car driving off.
    static constexpr double kQualiDelay = 1.0;

    // --- Authored.
    std::shared_ptr<engine::Spline> Track;
    std::shared_ptr<engine::Spline> PitLane;
    engine::Ptr<engine::SplinePositioner> Finish;
    // Slot 0 (pole) first; at least one per car.
    std::vector<engine::Ptr<engine::Transform>> GridPositions;
    engine::Ptr<engine::VirtualCamera> EndCam;
    engine::Ptr<engine::VirtualCamera> QualiCam;
    // The qualifying car's follower, on the track spline (its percent is compared with the finish
    // line's).
    engine::Ptr<engine::SplineFollower> QualiCar;

    // --- Read by tests and the simulator.
    Car::CarStateManager* PlayerCar() const { return _playerCar.get(); }
    const std::shared_ptr<CarList>& Cars() const { return _cars; }
    Race* GetRace() const { return _race.get(); }
    // Forward crossings of the finish line by the qualifying car so far.
    int QualiPasses() const { return _pass; }
    // The results are on screen.
    bool ResultsShown() const { return _resultsShown; }
    // The prize offered for the player's place (0 until the results are shown).
    int Reward() const { return _reward; }

protected:
    // Finds the collaborators, shuffles the grid and stops the qualifying car.
    void Awake() override;
    // Places the cars, binds the views, sets the race up and starts the qualifying lap (or, in the
    // tutorial, the race).
    void Start() override;

private:
    void Quali();
    void WatchQuali();
    void StartRace();
    void OnRaceFinish();
    void ShowCars(bool shown);

    engine::Ptr<Car::CarStateManager> _playerCar;
    std::shared_ptr<CarList> _cars = std::make_shared<CarList>();
    engine::Ptr<Race> _race;
    engine::Ptr<Views::StartLigthView> _startLights;
    engine::Ptr<Views::RaceView> _raceView;
    engine::Ptr<Views::StandingsView> _standingsView;
    engine::Ptr<Views::ResultView> _resultView;
    engine::Ptr<Views::PlayerResultView> _playerResultView;
    engine::Ptr<Car::Views::PlayerCarView> _playerCarView;

    // The qualifying watch: the qualifying car's percent at the previous late frame, and its forward
    // crossings of the finish line.
    engine::Subscription _Dquali;
    double _pos = 0.0;
    int _pass = 0;
    bool _started = false;
    bool _resultsShown = false;
    int _reward = 0;
};

}  // namespace Racing
