#pragma once
// Scenery made in code for outdoor scenes: mown grass to the horizon, low-poly trees scattered
// clear of roads, a grandstand, a roofed shed open at the front (garages, pit boxes). Each comes as a
// mesh with the material it wants, for a MeshRenderer; meshes are shared where they repeat.

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// A square of grass `size` metres a side centred on `center`, facing up.
MeshPtr GroundMesh(Vec3 center, float size);
const MaterialPtr& GrassMaterial();

// A conifer about 7 m tall at scale 1, its foot at the origin; colours in the mesh.
const MeshPtr& TreeMesh();
// Trees within the box [min, max] (x and z), at least `clearance` from every point of `avoid`, up to
// `count` of them, placed the same for the same seed. Returns the parent object holding them.
GameObject& ScatterTrees(Scene& scene, Vec2 min, Vec2 max, const std::vector<Vec3>& avoid, float clearance,
                         int count, uint64_t seed);

// Rows of coloured seats under a roof, `length` along its local x, rising away from the viewer (+z).
MeshPtr GrandstandMesh(float length = 40.0f, int rows = 6);
// A shed `width` x `depth` x `height`, open towards +z, in `color` with a darker roof.
MeshPtr ShedMesh(float width, float depth, float height, Color color);
// Lit, its colours from the mesh.
const MaterialPtr& PaintedMaterial();

// A texture of mottled colour between `a` and `b`, `size` texels a side, repeating; with `stripes`
// bands (mown grass) or none. The same for the same arguments.
TexturePtr NoiseTexture(Color a, Color b, int size, int stripes, uint32_t seed = 7);

}  // namespace engine
