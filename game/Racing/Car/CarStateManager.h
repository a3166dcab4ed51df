#pragma once
// CarStateManager: the race-facing handle of a car. It owns the car's small state machine (standing,
// racing, in the pit lane), hands the race's track, pit lane, racing lines and lap count to the car at
// the start, takes pit stop requests and publishes their progress, turns the car into the pit lane at
// the pit-entry trigger, and runs the player's knock-out attack and the spin of the car it hits.
//
// One per car object, beside its CarPropertyManager and CarRaceInfo; lives as long as the car. The
// knock-out and spin routines are bound to the car object and end with it.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subscription.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePositioner.h"
#include "game/Properties/TyrePropertiesSO.h"
#include "game/Racing/Car/PitStatus.h"
#include "game/Vorlo/Utility/SerializedDictionary.h"

class CarRaceInfo;

namespace engine {
class Collider;
class ParticleSystem;
}  // namespace engine

namespace Racing {
class RacingLineManager;
}

namespace Racing::Car {

class CarPropertyManager;
namespace States {
class CarState;
class RacingState;
}  // namespace States

class CarStateManager : public engine::Component {
public:
    // The keys of the state table; a car template registers at least these three.
    static constexpr const char* kStartingState = "starting";
    static constexpr const char* kRacingState = "racing";
    static constexpr const char* kPitState = "pit";

    // --- Authored.
    // Knock-out reach: world units between the two cars' positions.
    float KODistance = 5.0f;
    // Played on the attacker at the impact of a knock-out.
    engine::Ptr<engine::ParticleSystem> KOParticle;
    // The car's states by key. Filled by the car template before the car wakes.
    Vorlo::Utility::SerializedDictionary<std::string, engine::Ptr<States::CarState>> _states;

    // --- Handed over by StartRace.
    std::shared_ptr<const ::Racing::RacingLineManager> RacingLineManager;
    std::shared_ptr<engine::Spline> PitLane;
    std::shared_ptr<engine::Spline> Track;

    // --- Found on the car object when the component wakes.
    engine::Ptr<CarPropertyManager> PropertyManager;
    engine::Ptr<::CarRaceInfo> RaceInfo;

    // --- Published.
    engine::ReactiveProperty<PitStatus> PittingStatus{PitStatus::NoPit};
    // The compound requested for the next stop; empty until one is requested.
    engine::ReactiveProperty<Properties::TyreRef> NextTyre;
    // Written only by the pit box.
    engine::ReactiveProperty<InPitStatus> InPittingStatus{InPitStatus::Move};
    engine::ReactiveProperty<bool> WillRepair{false};
    // Some other car is within knock-out reach. Only the player's car updates it.
    engine::ReactiveProperty<bool> KnockOutAvailable{false};

    // Called for every car by the race at the start: switches the car into its racing state and binds
    // its lap tracker to the track and the finish line.
    void StartRace(std::shared_ptr<const ::Racing::RacingLineManager> racingLineManager,
                   std::shared_ptr<engine::Spline> track, std::shared_ptr<engine::Spline> pitLane,
                   engine::Ptr<engine::SplinePositioner> finish, int lapCount);

    // A stop with `tyre` (not empty) and the repair choice; a repeated call replaces the request.
    void SetPitStop(Properties::TyreRef tyre, bool willRepair);
    void CancelPitStop();
    // The end of the pit lane: back to racing with the distance driven reset (new tyres, full tank).
    void ExitPit();

    bool IsRacing() const;
    // The racing state's acceleration, distance driven and line length (0 without a racing state).
    float GetAcc() const;
    float GetDistanceTravelled() const;
    float GetLineLen() const;

    // The player's attack on the car found by the last knock-out check. Does nothing unless the car is
    // racing and that car still exists and is not in the pit lane.
    void KnockOut();
    // Sends this car into a two-second spin. A new spin replaces one that is running; a car in the pit
    // lane is not spun (the pit box holds it).
    void Spin();

    // The current state, and the state under `key` (which must exist).
    States::CarState* CurrentState() const { return _currentState.get(); }
    States::CarState& State(const std::string& key) const;
    States::RacingState* GetRacingState() const { return _racingState.get(); }
    // The car the last knock-out check found in reach (may be empty or stale).
    CarStateManager* KOTarget() const { return _koTarget.get(); }
    int LapCount() const { return _lapCount; }
    bool IsInPitLane() const;
    // The knock-out or spin manoeuvre is running.
    bool IsKnockingOut() const { return _koRoutine.Holds(); }
    bool IsSpinning() const { return _spinRoutine.Holds(); }

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ChangeState(States::CarState& newState);
    void CheckKO();
    bool IsPlayer() const;

    int _lapCount = 0;
    engine::Ptr<States::CarState> _currentState;
    engine::Ptr<States::RacingState> _racingState;
    std::vector<engine::Ptr<CarStateManager>> _cars;
    engine::Ptr<CarStateManager> _koTarget;
    engine::Subscription _koRoutine;
    engine::Subscription _spinRoutine;
};

}  // namespace Racing::Car
