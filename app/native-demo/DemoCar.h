#pragma once
// A low-poly single-seater made in code: the body (submesh 0, wearing its livery through "_BaseMap"),
// four wheels whose second material is the tyre band, and a driver's helmet.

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

engine::MeshPtr CarBodyMesh();
engine::MeshPtr WheelMesh();
engine::MeshPtr HelmetMesh();
// The livery as a texture: u across the car, v along it (v = 1 at the nose).
engine::TexturePtr LiveryTexture(const engine::Color& base, const engine::Color& accent, int number);

// The car as an object tree at `position`, heading `yawDegrees` (0 = +Z).
engine::GameObject& BuildCar(engine::Scene& scene, const std::string& name, const CarLook& look, int number,
                             engine::Vec3 position, float yawDegrees);

}  // namespace demo
