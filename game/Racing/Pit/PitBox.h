#pragma once
// PitBox: a driver's pit box. When a car in the pit lane enters its own box's trigger, the box takes
// the car along its box spline to the stopping place, lifts it, refuels it, has one crew member change
// each wheel, repairs it if asked, lowers it, lets it drive on to the end of the box spline and hands
// it back to the pit state. While it works it publishes the car's InPittingStatus (TyreChange, Repair,
// then Move). For the player's car it also cuts to the box camera, gives a haptic pulse per changed
// wheel and asks for the "pit_exit" interstitial when the service is done.
//
// One per driver of the race, on the object that carries the box's "PitBox" trigger. The stopping place
// is a mark on the box spline that calls PitPlaced when the follower passes it. The box's timers are
// bound to the box: a race torn down during a stop simply ends it.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/reactive/Subscription.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "game/Properties/DriverPropertiesSO.h"

namespace engine {
class VirtualCamera;
}
namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Pit {

class PitTyreCrew;
class PitLifterCrew;

class PitBox : public engine::Component {
public:
    // The wait between the wheels being on and the release (the car is lowered in it).
    static constexpr double kLowerWait = 1.0;

    // --- Authored.
    Properties::DriverRef Driver;
    // From the pit lane into the box, past the stopping place, back to the pit lane.
    std::shared_ptr<engine::Spline> _boxSpline;
    // The stopping place's percent on the box spline.
    double _stopPercent = 0.5;
    // Where and how the car stands during the service (at height 0).
    engine::Ptr<engine::Transform> _refPos;

    // The crew gets ready for `car`, which has just entered the pit lane: the new wheels in the
    // requested compound, the old ones in the compound the car is on.
    void Prepare(Car::CarStateManager& car);
    // Takes `car` along the box spline; `onComplete` runs when it reaches the spline's end.
    void Pit(Car::CarStateManager& car, std::function<void()> onComplete);
    // The car reached the stopping place: the service starts. Called by the stopping-place mark.
    void PitPlaced();
    // Lets go of a car whose stop ended early (it was taken out of the pit lane): the service stops,
    // the car is lowered, the box camera hands the view back, and nothing more is called.
    void Abandon(Car::CarStateManager& car);

    // The car the box is serving (empty when idle or after an abandoned stop).
    Car::CarStateManager* ServedCar() const { return _car.get(); }
    // The car stands in the box being serviced.
    bool InService() const { return _inService; }

protected:
    void Awake() override;
    // The crew's animators rest until a car comes down the lane: ten idle boxes cost nothing a frame.
    void Start() override;

private:
    void AnimateCrew(bool on);
    void PitExit(double percent);
    void OnTyreChanged();
    void OnTyresChanged();
    void ServiceComplete();
    bool ServesPlayer() const;

    engine::Ptr<engine::SplineFollower> _sf;
    std::function<void()> _onComplete;
    std::vector<engine::Ptr<PitTyreCrew>> _tyreCrew;
    engine::Ptr<PitLifterCrew> _lifter;
    engine::Ptr<Car::CarStateManager> _car;
    engine::Ptr<engine::VirtualCamera> _pitCam;

    // Wheels on in the current stop.
    int _changed = 0;
    bool _inService = false;
    // Bumped by every stop, so that the callbacks of an abandoned stop do nothing.
    uint64_t _stop = 0;
    engine::Subscription _exit;
    engine::Subscription _mark;
    engine::Subscription _timer;
};

}  // namespace Racing::Pit
