// The renderer's particles, without a GPU: what a moving emitter leaves behind.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backends/gl/Effects.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"

using namespace engine;

namespace {

// The centres of the particles drawn, from their quads.
std::vector<Vec3> Centres(const gl::Effects& effects) {
    std::vector<Vec3> out;
    for (const gl::EffectDrawable& d : effects.Drawables())
        for (size_t i = 0; i + 3 < d.mesh->vertices.size(); i += 4) {
            Vec3 sum(0.0f);
            for (size_t k = 0; k < 4; ++k) sum += d.mesh->vertices[i + k].position;
            out.push_back(sum / 4.0f);
        }
    return out;
}

// A steady emission from an emitter that moved 6 units in a frame (a car at 360 units a second) is
// laid along its way, not heaped where it stands now: the plume behind a fast car is continuous.
TEST(Effects, AMovingEmitterLaysItsParticlesAlongItsWay) {
    Scene scene;
    GameObject& g = scene.CreateGameObject("Flame");
    auto& ps = g.AddComponent<ParticleSystem>();
    ps.looping = true;
    ps.rateOverTime = 600.0f;  // ten a frame
    ps.startSpeed = 0.0f;
    ps.gravity = 0.0f;
    ps.startLifetime = 5.0f;
    ps.Play();
    gl::Effects effects;
    RenderWorld& world = scene.System<RenderWorld>();
    const float dt = 1.0f / 60.0f;
    effects.Update(world, dt, Vec3(1, 0, 0), Vec3(0, 1, 0));
    const size_t first = effects.ParticleCount();
    ASSERT_GT(first, 0u);
    g.transform().SetPosition(Vec3(0.0f, 0.0f, 6.0f));
    effects.Update(world, dt, Vec3(1, 0, 0), Vec3(0, 1, 0));
    std::vector<Vec3> at = Centres(effects);
    ASSERT_GT(at.size(), first + 5);
    std::vector<float> zs;
    for (size_t i = first; i < at.size(); ++i) zs.push_back(at[i].z);
    std::sort(zs.begin(), zs.end());
    EXPECT_LT(zs.front(), 1.5f) << "the earliest of the frame near where the emitter was";
    EXPECT_GT(zs.back(), 4.5f) << "the latest near where it is";
    for (size_t i = 1; i < zs.size(); ++i) EXPECT_LT(zs[i] - zs[i - 1], 2.0f) << "no gap along the way";
    for (float z : zs) EXPECT_TRUE(z >= 0.0f && z <= 6.0f) << z;
}

}  // namespace
