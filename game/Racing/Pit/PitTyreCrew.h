#pragma once
// PitTyreCrew: the crew member who changes one wheel of the car. Prepared as the car comes down the
// lane (the old and the new wheel in their compounds' colours), it changes its wheel once the car
// stands in the box: after a short random wait its change animation runs, at a random speed, and
// calls TyreDetach when the old wheel comes off and TyreAttach when the new one is on.
//
// Its animation controller has the flag "play" (the change); the change clip's events are
// "TyreDetach" and "TyreAttach". The wait timer is bound to the figure.

#include <functional>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/MeshRenderer.h"
#include "game/Properties/TyrePropertiesSO.h"
#include "game/Racing/Car/TyreLoc.h"
#include "game/Racing/Pit/PitCrew.h"

namespace engine {
class Animator;
}
namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Pit {

class PitTyreCrew : public PitCrew, public engine::AnimationEventReceiver {
public:
    // --- Authored.
    // The wheel the figure takes off and the one it puts on; material 1 is the tyre band.
    engine::Ptr<engine::MeshRenderer> _oldTyre;
    engine::Ptr<engine::MeshRenderer> _newTyre;
    Car::TyreLoc _targetTyre = Car::TyreLoc::FrontLeft;

    // Colours the wheels for a change from `oldTyre` to `newTyre` and shows the new wheel.
    void Prepare(const Properties::TyreRef& oldTyre, const Properties::TyreRef& newTyre);
    // Changes this figure's wheel of `car`; `onComplete` runs once the new wheel is on.
    void ChangeTyre(Car::CarStateManager& car, std::function<void()> onComplete);

    // The moments of the change animation.
    void TyreDetach();
    void TyreAttach();
    void OnAnimationEvent(const engine::AnimationEvent& e) override;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::MeshRenderer* CarWheel() const;

    engine::Ptr<engine::Animator> _anim;
    engine::Ptr<Car::CarStateManager> _car;
    std::function<void()> _onComplete;
    engine::Color _newColor{1.0f};
};

}  // namespace Racing::Pit
