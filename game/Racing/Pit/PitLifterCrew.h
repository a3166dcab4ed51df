#pragma once
// PitLifterCrew: the crew member who lifts the car for the wheel change and lowers it again. Its
// animation controller has the trigger "ready" (the crew gets into position as the car comes down the
// lane) and the flag "play" (lifting).

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/Racing/Pit/PitCrew.h"

namespace engine {
class Animator;
}

namespace Racing::Pit {

class PitLifterCrew : public PitCrew {
public:
    // The car's height while lifted; the stopping place lies at height 0.
    static constexpr float kLiftHeight = 0.1f;

    // The crew gets ready for a car coming down the lane.
    void Prepare();
    // Raises `target` (state true: to the lift height over 1 second after 0.25 seconds) or lowers it
    // (false: to height 0 over 0.25 seconds). The heights are absolute.
    void Lift(engine::Transform& target, bool state);

protected:
    void Awake() override;

private:
    engine::Ptr<engine::Animator> _anim;
};

}  // namespace Racing::Pit
