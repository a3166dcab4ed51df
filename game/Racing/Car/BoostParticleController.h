#pragma once
// BoostParticleController: the boost flame. Its object is shown in the car template so that this
// component runs at all; its first run hides it until a boost starts, and from then on the object is
// shown exactly while the car's boost runs.

#include "engine/core/Component.h"
#include "engine/reactive/Subscription.h"

namespace Racing::Car {

class BoostParticleController : public engine::Component {
protected:
    void Start() override;

private:
    engine::Subscription _boost;
};

}  // namespace Racing::Car
