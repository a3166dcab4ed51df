#pragma once
// TrackMarshal: a marshal standing beside the track, a jointed figure with a ragdoll. A car that
// spins out within reach of the marshal knocks the figure over: its ragdoll is switched on and it is
// shoved away from the car, falls and lies on the ground; a few seconds later it gets back up into
// its standing pose and watches on. Lives with the race copy.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/Vorlo/Utility/RagdollEnabler.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing {

class TrackMarshal : public engine::Component {
public:
    // --- Authored.
    // The cars of the race.
    std::vector<engine::Ptr<Car::CarStateManager>> Cars;
    // How near a spinning car knocks the marshal over (world units from the figure).
    float KnockRadius = 16.0f;
    // How fast the shove sends the figure away from the car.
    float ShoveSpeed = 3.5f;
    // Game seconds on the ground, and getting back up.
    float DownFor = 4.0f;
    float GetUpTime = 1.0f;

    // Knocks the figure over away from `from` (a world point), unless it is down already.
    void KnockOver(const engine::Vec3& from);
    bool IsDown() const { return _down; }

protected:
    // Finds the ragdoll and its parts and remembers the standing pose.
    void Start() override;
    void Update() override;

private:
    void GetUp();

    struct Pose {
        engine::Ptr<engine::Rigidbody> body;
        engine::Vec3 position;
        engine::Quat rotation;
    };
    engine::Ptr<Vorlo::Utility::RagdollEnabler> _ragdoll;
    std::vector<Pose> _standing;
    bool _down = false;
    float _downTime = 0.0f;
};

}  // namespace Racing
