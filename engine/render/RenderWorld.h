#pragma once
// RenderWorld: the scene's register of what can be drawn — renderers, cameras, lights, particle
// systems, trails — and its environment (ambient light, sky, fog). Components add themselves while
// they are active and enabled, so a renderer walks only this list, never the whole scene. Made on
// first use through Scene::System<RenderWorld>() and gone with the scene; it never runs in the frame.

#include <algorithm>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Scene.h"

namespace engine {

class MeshRenderer;
class Camera;
class Light;
class ParticleSystem;
class TrailRenderer;

struct Environment {
    // Hemisphere ambient: light from the sky above, the horizon, and bounced from the ground.
    Color ambientSky = Rgba(170, 200, 235);
    Color ambientEquator = Rgba(150, 160, 165);
    Color ambientGround = Rgba(95, 100, 80);
    float ambientIntensity = 0.55f;
    // Sky gradient for cameras that clear to the sky.
    Color skyTop = Rgba(70, 140, 220);
    Color skyHorizon = Rgba(200, 225, 245);
    // Distance fog towards the horizon colour; fogEnd <= fogStart turns it off.
    Color fogColor = Rgba(200, 222, 240);
    float fogStart = 120.0f;
    float fogEnd = 600.0f;
};

class RenderWorld : public FrameSystem {
public:
    static constexpr unsigned kPhases = 0;
    static constexpr int kOrder = 0;

    explicit RenderWorld(Scene& scene) : scene_(&scene) {}
    void Run(FramePhase, const Clock&) override {}

    // The world of the scene, or null when there is no current scene.
    static RenderWorld* Of(Scene* scene) { return scene ? &scene->System<RenderWorld>() : nullptr; }

    Environment environment;

    const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<Light*>& Lights() const { return lights_; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }
    const std::vector<TrailRenderer*>& Trails() const { return trails_; }

    // Called by the components from OnEnable / OnDisable.
    void Add(MeshRenderer* r) { renderers_.push_back(r); }
    void Remove(MeshRenderer* r) { Erase(renderers_, r); }
    void Add(Camera* c) { cameras_.push_back(c); }
    void Remove(Camera* c) { Erase(cameras_, c); }
    void Add(Light* l) { lights_.push_back(l); }
    void Remove(Light* l) { Erase(lights_, l); }
    void Add(ParticleSystem* p) { particles_.push_back(p); }
    void Remove(ParticleSystem* p) { Erase(particles_, p); }
    void Add(TrailRenderer* t) { trails_.push_back(t); }
    void Remove(TrailRenderer* t) { Erase(trails_, t); }

    Scene& scene() const { return *scene_; }

private:
    template <class T>
    static void Erase(std::vector<T*>& v, T* p) {
        auto it = std::find(v.begin(), v.end(), p);
        if (it != v.end()) v.erase(it);
    }
    Scene* scene_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
};

}  // namespace engine
