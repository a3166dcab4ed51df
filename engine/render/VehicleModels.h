#pragma once
// Low-poly models made in code for a racing game's scenes: an open-wheel single-seater (body, wheel,
// helmet), its livery as a texture, and a standing crew figure. Meshes are made once and shared.
//
//   body    submesh 0, planar texture coordinates (u across the car, v along it, 1 at the nose), so
//           the material's "_BaseMap" wears the livery; carbon parts are dark in the vertex colours.
//           The car is 4.8 long, its nose towards +z, the floor at y 0.03; wheels at (±0.86, 0.34,
//           1.45) in front and (±0.86, 0.34, -1.38) behind (the rear ones 15% wider).
//   wheel   submesh 0 rubber and rim, submesh 1 the coloured band on both sidewalls (the compound);
//           axle along x, radius 0.34.
//   helmet  radius 0.17, visor towards +z; its material is the driver's colour.
//   figure  1.8 tall, feet at the origin, facing +z; one material colours the overalls and helmet.

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

const MeshPtr& SingleSeaterBodyMesh();
const MeshPtr& SingleSeaterWheelMesh();
const MeshPtr& HelmetMesh();
const MeshPtr& CrewFigureMesh();

// Base colour with accent stripes, a coloured nose and a number roundel (`number` < 0: none).
TexturePtr LiveryTexture(const Color& base, const Color& accent, int number = -1);

}  // namespace engine
