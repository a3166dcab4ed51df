#pragma once
// A demo car: the engine's single-seater model with its livery, wheels, driver, skid marks, boost
// flame and damage smoke.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace demo {

struct CarLook {
    engine::Color base;
    engine::Color accent;
    engine::Color helmet;
    engine::Color tyre;  // the compound's band colour
    bool boosting = false;
    bool damaged = false;
};

// The car as an object tree at `position`, heading `yawDegrees` (0 = +Z).
engine::GameObject& BuildCar(engine::Scene& scene, const std::string& name, const CarLook& look, int number,
                             engine::Vec3 position, float yawDegrees);

}  // namespace demo
