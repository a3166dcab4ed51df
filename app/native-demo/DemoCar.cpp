/*
 * Assembles one car as a tree of scene objects: a root that carries position and heading, with
 * body, wheels, skid marks, flame, smoke and driver as its direct children, placed in the root's
 * local space. Meshes and the rubber material are shared between cars, while livery, tyre band and
 * helmet materials are made per car from its CarLook. DemoDriver in DemoScene.cpp later moves the
 * root, spins the wheels and switches the skid marks.
 */
#include "DemoCar.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Font.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Painter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VehicleModels.h"

namespace demo {

using namespace engine;

GameObject& BuildCar(Scene& scene, const std::string& name, const CarLook& look, int number, Vec3 position,
                     float yawDegrees) {
    const MeshPtr& body = SingleSeaterBodyMesh();
    const MeshPtr& wheel = SingleSeaterWheelMesh();
    const MeshPtr& helmet = HelmetMesh();
    // Created on the first call and reused by later cars, so changing this material changes the
    // tyres of all cars.
    static MaterialPtr rubber = [] {
        auto m = Material::Create("Rubber", Color(1.0f));
        m->smoothness = 0.15f;
        return m;
    }();
    GameObject& car = scene.CreateGameObject(name);
    car.transform().SetPosition(position);
    car.transform().SetEulerAngles(Vec3(0.0f, yawDegrees, 0.0f));

    GameObject& bodyObj = scene.CreateGameObject("Body", &car);
    auto paint = Material::Create("Livery", Color(1.0f));
    paint->smoothness = 0.7f;
    paint->SetTexture(Material::kBaseMap, LiveryTexture(look.base, look.accent, number));
    bodyObj.AddComponent<MeshRenderer>(body, paint);

    auto band = Material::Create("Tyre band", look.tyre);
    band->smoothness = 0.2f;
    const Vec3 wheels[] = {{-0.86f, 0.34f, 1.45f}, {0.86f, 0.34f, 1.45f}, {-0.86f, 0.34f, -1.38f}, {0.86f, 0.34f, -1.38f}};
    // Same order as the positions above, front pair first. DemoDriver rolls the direct children
    // whose names begin with "Wheel", so a renamed wheel would stop turning.
    const char* names[] = {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"};
    for (int i = 0; i < 4; ++i) {
        GameObject& w = scene.CreateGameObject(names[i], &car);
        w.transform().SetLocalPosition(wheels[i]);
        // Indices 2 and 3 are the rear pair, 15% wider along the axle and 4% larger round. The
        // spin sets only the local rotation, so this scale stays.
        if (i >= 2) w.transform().SetLocalScale(Vec3(1.15f, 1.04f, 1.04f));
        w.AddComponent<MeshRenderer>(wheel, std::vector<MaterialPtr>{rubber, band});
    }
    // Skid marks under the rear tyres, laid while the car slides through a corner.
    for (float side : {-1.0f, 1.0f}) {
        GameObject& mark = scene.CreateGameObject(side < 0 ? "Skid L" : "Skid R", &car);
        // Under the rear wheel centres, raised 0.02 so the mark does not lie in the same plane as
        // the road.
        mark.transform().SetLocalPosition(Vec3(side * 0.86f, 0.02f, -1.38f));
        TrailRenderer& trail = mark.AddComponent<TrailRenderer>();
        trail.width = 0.32f;
        trail.time = 6.0f;
        // Off until DemoDriver finds the car in a tight enough bend.
        trail.SetEmitting(false);
    }
    // The boost flame out of the gearbox, and smoke over the engine for a damaged car.
    GameObject& flame = scene.CreateGameObject("Boost", &car);
    flame.transform().SetLocalPosition(Vec3(0.0f, 0.36f, -2.3f));
    ParticleSystem& fire = flame.AddComponent<ParticleSystem>();
    fire.looping = true;
    fire.rateOverTime = 90.0f;
    fire.startLifetime = 0.25f;
    fire.startSize = 0.65f;
    fire.startSpeed = 7.0f;
    fire.shape = ParticleSystem::Shape::Cone;
    fire.direction = Vec3(0.0f, 0.0f, -1.0f);
    fire.coneAngle = 9.0f;
    fire.gravity = 0.0f;
    fire.endSizeScale = 0.35f;
    fire.startColor = Rgba(140, 200, 255);
    GameObject& smokeObj = scene.CreateGameObject("Smoke", &car);
    smokeObj.transform().SetLocalPosition(Vec3(0.0f, 0.9f, -0.9f));
    ParticleSystem& smoke = smokeObj.AddComponent<ParticleSystem>();
    smoke.looping = true;
    smoke.rateOverTime = 30.0f;
    smoke.startLifetime = 1.4f;
    smoke.startSize = 0.9f;
    smoke.startSpeed = 1.2f;
    smoke.gravity = -1.5f;
    smoke.endSizeScale = 3.2f;
    smoke.startColor = Rgba(38, 38, 42, 210);
    // Both particle systems exist on every car; the look only decides whether they start.
    if (look.boosting) fire.Play();
    if (look.damaged) smoke.Play();

    GameObject& driver = scene.CreateGameObject("Driver", &car);
    driver.transform().SetLocalPosition(Vec3(0.0f, 0.74f, 0.02f));
    auto helmetMat = Material::Create("Driver", look.helmet);
    helmetMat->smoothness = 0.8f;
    driver.AddComponent<MeshRenderer>(helmet, helmetMat);
    return car;
}

}  // namespace demo
