#pragma once
// Effects: the particles of every playing particle system and the ribbons of every trail, turned
// into a few dynamic meshes each frame for the renderer's transparent pass. Particles live here (the
// model only says when and how they are emitted); they move on the scene's scaled clock, so a paused
// game freezes them, and draw from their own random source, so drawing never changes the game's.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class RenderWorld;
class ParticleSystem;
}  // namespace engine

namespace engine::gl {

struct EffectDrawable {
    const Mesh* mesh;
    const Material* material;
};

class Effects {
public:
    Effects();
    // Advances the particles by `dt` seconds and rebuilds the meshes, billboards facing a camera
    // whose axes are `right` and `up`.
    void Update(RenderWorld& world, float dt, Vec3 right, Vec3 up);
    const std::vector<EffectDrawable>& Drawables() const { return drawables_; }
    size_t ParticleCount() const;

private:
    struct Particle {
        Vec3 position, velocity;
        float age, life, size;
        Color color;
    };
    struct Emitter {
        std::vector<Particle> particles;
        int seenPlays = 0;
        float pending = 0.0f;  // fraction of a particle owed to the next frame
        uint64_t lastFrame = 0;
        Vec3 lastOrigin{0.0f};  // where the emitter was at the last frame
        bool hasOrigin = false;
    };
    struct Batch {
        MeshPtr mesh;
        const Material* material = nullptr;
    };
    // `spread`: along the emitter's way since the last frame, else all at its place (a burst).
    void Emit(const ParticleSystem& ps, Emitter& e, int count, bool spread);
    float Random01();
    Batch& BatchFor(const Material* m);

    std::unordered_map<uint64_t, Emitter> emitters_;
    std::vector<Batch> batches_;
    std::vector<EffectDrawable> drawables_;
    MaterialPtr glow_, smoke_, skid_;
    uint64_t frame_ = 0;
    uint64_t rng_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace engine::gl
