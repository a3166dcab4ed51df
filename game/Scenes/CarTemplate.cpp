#include "game/Scenes/CarTemplate.h"

#include <cassert>
#include <map>
#include <memory>
#include <tuple>

#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/spline/SplineFollower.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/BoostParticleController.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarSoundManager.h"
#include "game/Racing/Car/SmokeController.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/States/PitState.h"
#include "game/Racing/Car/States/RacingState.h"
#include "game/Racing/Car/States/StartingState.h"

namespace Scenes {

namespace {

using engine::Vec3;
using Racing::Car::TyreLoc;

const Vec3 kUp(0.0f, 1.0f, 0.0f);
constexpr float kWheelRadius = 0.38f;
constexpr float kWheelWidth = 0.34f;

// The shared shapes of every car, made once: a low wedge of a body, a helmet and a wheel whose
// second submesh is the tyre band.
struct CarMeshes {
    engine::MeshPtr body, helmet, wheel;
};

const CarMeshes& Meshes(const CarTemplateSettings& s) {
    // One set per car size.
    static std::map<std::tuple<float, float, float>, CarMeshes> cache;
    const auto key = std::make_tuple(s.Width, s.Length, s.Height);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    {
        CarMeshes m;
        engine::MeshBuilder body;
        const engine::Bounds box{Vec3(-s.Width * 0.5f, 0.0f, -s.Length * 0.5f),
                                 Vec3(s.Width * 0.5f, s.Height, s.Length * 0.5f)};
        body.SetPlanarUv(engine::Axis::X, engine::Axis::Z, box);
        body.TaperedBox(Vec3(0.0f, 0.35f, 0.0f), Vec3(s.Width * 0.55f, 0.4f, s.Length * 0.95f), engine::Vec2(0.1f, 0.3f));
        body.Box(Vec3(0.0f, 0.3f, s.Length * 0.47f), Vec3(s.Width, 0.08f, 0.35f));    // front wing
        body.Box(Vec3(0.0f, 0.75f, -s.Length * 0.45f), Vec3(s.Width * 0.8f, 0.08f, 0.3f));  // rear wing
        m.body = body.Build("CarBody");

        engine::MeshBuilder helmet;
        helmet.Sphere(Vec3(0.0f), 0.22f, 6, 10);
        m.helmet = helmet.Build("Helmet");

        engine::MeshBuilder wheel;
        wheel.SetSubmesh(0);
        wheel.Cylinder(Vec3(0.0f), engine::Axis::X, kWheelRadius * 0.6f, kWheelWidth * 0.9f, 12);
        wheel.SetSubmesh(1);
        wheel.Tube(Vec3(0.0f), engine::Axis::X, kWheelRadius, kWheelRadius * 0.6f, kWheelWidth, 16);
        m.wheel = wheel.Build("Wheel");
        return cache.emplace(key, std::move(m)).first->second;
    }
}

// A car sound by its file's name, loaded once and shared by every car. Without the generated sound
// files (a build without sox, a test) the clip is silent but keeps its place, so the sound logic runs
// the same.
engine::AudioClipPtr CarClip(const std::string& name) {
    static std::map<std::string, engine::AudioClipPtr> clips;
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    engine::AudioClipPtr clip;
    const std::string path = engine::FindAsset("sounds/" + name + ".wav");
    if (!path.empty()) clip = engine::LoadWavClip(path, name);
    if (!clip) clip = std::make_shared<engine::AudioClip>(name, 1.0);
    return clips.emplace(name, clip).first->second;
}

engine::GameObject& Child(engine::Scene& scene, engine::GameObject& parent, const std::string& name, const Vec3& at,
                          const engine::Quat& rotation = engine::QuatIdentity()) {
    engine::GameObject& g = scene.CreateGameObject(name, &parent);
    g.transform().SetLocalPosition(at);
    g.transform().SetLocalRotation(rotation);
    return g;
}

// The builder proper; runs inside Scene::Instantiate, so that every component wakes only once the
// whole car (its state table above all) is in place.
engine::GameObject& MakeCar(engine::Scene& scene, const Properties::CarRef& car, const Properties::DriverRef& driver,
                            const Properties::TyreRef& tyre, const CarTemplateSettings& settings) {
    assert(car && driver && tyre && "a car is made from a car model, a driver and a compound");
    NameGameLayers();
    const CarMeshes& meshes = Meshes(settings);
    const float halfW = settings.Width * 0.5f;
    const float halfL = settings.Length * 0.5f;

    engine::GameObject& root = scene.CreateGameObject("Car " + driver->Alias);
    root.SetLayer(kCarLayer);
    root.SetTag("Car");

    // The state machine first: in every frame the car moves before its condition follows the move.
    auto& manager = root.AddComponent<Racing::Car::CarStateManager>();
    auto& props = root.AddComponent<Racing::Car::CarPropertyManager>();
    root.AddComponent<CarRaceInfo>();
    root.AddComponent<engine::BoxCollider>(Vec3(settings.Width, settings.Height, settings.Length),
                                           Vec3(0.0f, settings.Height * 0.5f, 0.0f));
    auto& follower = root.AddComponent<engine::SplineFollower>();
    follower.SetEnabled(false);

    auto& starting = root.AddComponent<Racing::Car::States::StartingState>();
    auto& racing = root.AddComponent<Racing::Car::States::RacingState>();
    auto& pit = root.AddComponent<Racing::Car::States::PitState>();
    manager.KODistance = settings.KODistance;
    manager._states.Load({
        {Racing::Car::CarStateManager::kStartingState, engine::Ptr<Racing::Car::States::CarState>(&starting)},
        {Racing::Car::CarStateManager::kRacingState, engine::Ptr<Racing::Car::States::CarState>(&racing)},
        {Racing::Car::CarStateManager::kPitState, engine::Ptr<Racing::Car::States::CarState>(&pit)},
    });
    pit.PitSpeed = settings.PitSpeed;

    props.BoostMultiplier = settings.BoostMultiplier;
    props.Car = car;
    props.Driver = driver;
    props.Tyre.SetValue(tyre);

    // Looks.
    engine::GameObject& body = Child(scene, root, "Body", Vec3(0.0f));
    auto& bodyRenderer = body.AddComponent<engine::MeshRenderer>(
        meshes.body, engine::Material::Create("CarBody", engine::Rgba(235, 235, 240)));
    props.BodyMesh = engine::Ptr<engine::MeshRenderer>(&bodyRenderer);
    engine::GameObject& helmet = Child(scene, root, "Driver", Vec3(0.0f, 0.72f, -0.15f));
    auto& helmetRenderer =
        helmet.AddComponent<engine::MeshRenderer>(meshes.helmet, engine::Material::Create("Driver"));
    props.DriverMesh.emplace_back(&helmetRenderer);

    const engine::MaterialPtr rim = engine::Material::Create("Rim", engine::Rgba(60, 62, 66));
    const engine::MaterialPtr band = engine::Material::Create("TyreBand", engine::Rgba(25, 25, 28));
    struct Corner {
        TyreLoc loc;
        const char* name;
        float x, z;
        bool steers;
    };
    const Corner corners[] = {
        {TyreLoc::FrontLeft, "Wheel FL", -1.0f, 1.0f, true},
        {TyreLoc::FrontRight, "Wheel FR", 1.0f, 1.0f, true},
        {TyreLoc::RearLeft, "Wheel RL", -1.0f, -1.0f, false},
        {TyreLoc::RearRight, "Wheel RR", 1.0f, -1.0f, false},
    };
    std::vector<std::pair<TyreLoc, engine::Ptr<engine::MeshRenderer>>> wheels;
    for (const Corner& c : corners) {
        const Vec3 at(c.x * (halfW - kWheelWidth * 0.5f), kWheelRadius, c.z * (halfL - kWheelRadius - 0.1f));
        engine::GameObject& wheel = Child(scene, root, c.name, at);
        auto& renderer = wheel.AddComponent<engine::MeshRenderer>(meshes.wheel, std::vector<engine::MaterialPtr>{rim, band});
        wheels.emplace_back(c.loc, engine::Ptr<engine::MeshRenderer>(&renderer));
        if (c.steers) racing._tires.emplace_back(&wheel.transform());
        if (!c.steers) {
            // Skid marks are laid where the rear tyres touch the road.
            engine::GameObject& mark = Child(scene, root, std::string("SkidMark ") + (c.x < 0 ? "L" : "R"),
                                             Vec3(at.x, 0.02f, at.z));
            auto& trail = mark.AddComponent<engine::TrailRenderer>();
            trail.SetEmitting(false);
            racing._tireMarks.emplace_back(&trail);
        }
    }
    props.TyreMesh.Load(std::move(wheels));

    // The ray fans start just outside the car's own box. Front rays look ahead (one straight, two
    // spread); side rays look out sideways from the front and the rear of the cockpit.
    engine::GameObject& rays = Child(scene, root, "Rays", Vec3(0.0f));
    const float rayHeight = settings.Height * 0.4f;
    const float spread = settings.FrontFanDegrees;
    racing._frontRays.emplace_back(&Child(scene, rays, "Front C", Vec3(0.0f, rayHeight, halfL + 0.05f)).transform());
    racing._frontRays.emplace_back(&Child(scene, rays, "Front L", Vec3(-halfW * 0.8f, rayHeight, halfL + 0.05f),
                                          engine::AngleAxis(-spread, kUp))
                                        .transform());
    racing._frontRays.emplace_back(&Child(scene, rays, "Front R", Vec3(halfW * 0.8f, rayHeight, halfL + 0.05f),
                                          engine::AngleAxis(spread, kUp))
                                        .transform());
    for (float z : {halfL * 0.6f, -halfL * 0.6f}) {
        const std::string where = z > 0 ? "F" : "B";
        racing._leftRays.emplace_back(
            &Child(scene, rays, "Left " + where, Vec3(-halfW - 0.05f, rayHeight, z), engine::AngleAxis(-90.0f, kUp))
                 .transform());
        racing._rightRays.emplace_back(
            &Child(scene, rays, "Right " + where, Vec3(halfW + 0.05f, rayHeight, z), engine::AngleAxis(90.0f, kUp))
                 .transform());
    }
    racing.CollisionMask = settings.CollisionMask;
    racing._brakePointCount = settings.BrakePointCount;
    racing._frontRayDist = settings.FrontRayDist;
    racing._sideRayDist = settings.SideRayDist;
    racing._edgeMargin = settings.EdgeMargin;

    // Effects: the knock-out burst at the nose, damage smoke over the engine, the boost flame at the
    // gearbox, and the engine sound.
    engine::GameObject& ko = Child(scene, root, "KO", Vec3(0.0f, 0.5f, halfL));
    auto& burst = ko.AddComponent<engine::ParticleSystem>();
    burst.duration = 0.6f;
    burst.rateOverTime = 0.0f;
    burst.burstCount = 30;
    burst.startSpeed = 6.0f;
    burst.startColor = engine::Rgba(255, 210, 90);
    engine::GameObject& sparks = Child(scene, ko, "Sparks", Vec3(0.0f));
    auto& sparkBurst = sparks.AddComponent<engine::ParticleSystem>();
    sparkBurst.duration = 0.4f;
    sparkBurst.rateOverTime = 0.0f;
    sparkBurst.burstCount = 12;
    sparkBurst.startSpeed = 10.0f;
    sparkBurst.startSize = 0.15f;
    manager.KOParticle = engine::Ptr<engine::ParticleSystem>(&burst);

    engine::GameObject& smoke = Child(scene, root, "Smoke", Vec3(0.0f, 0.8f, -halfL * 0.4f));
    auto& smokeParticles = smoke.AddComponent<engine::ParticleSystem>();
    smokeParticles.looping = true;
    smokeParticles.rateOverTime = 4.0f;
    smokeParticles.rateOverTimeMultiplier = 0.0f;
    smokeParticles.startColor = engine::Rgba(60, 60, 60, 160);
    smokeParticles.startLifetime = 1.5f;
    smoke.AddComponent<Racing::Car::SmokeController>();

    engine::GameObject& flame = Child(scene, root, "Boost", Vec3(0.0f, 0.35f, -halfL - 0.1f));
    auto& flameParticles = flame.AddComponent<engine::ParticleSystem>();
    flameParticles.looping = true;
    flameParticles.playOnAwake = true;
    flameParticles.rateOverTime = 40.0f;
    flameParticles.startLifetime = 0.25f;
    flameParticles.startColor = engine::Rgba(120, 190, 255);
    flame.AddComponent<Racing::Car::BoostParticleController>();

    engine::GameObject& sound = Child(scene, root, "Sound", Vec3(0.0f));
    auto& engineSource = sound.AddComponent<engine::AudioSource>();
    engineSource.SetLoop(true);
    engineSource.SetSpatialBlend(1.0f);
    engineSource.SetDistances(5.0f, 200.0f);
    engineSource.SetVolume(0.5f);
    auto& oneShot = sound.AddComponent<engine::AudioSource>();
    oneShot.SetSpatialBlend(0.5f);
    auto& sounds = sound.AddComponent<Racing::Car::CarSoundManager>();
    sounds._idle = CarClip("engine_idle");
    sounds._speedUp = CarClip("engine_speed_up");
    sounds._slowDown = CarClip("engine_slow_down");
    sounds._ko = CarClip("knockout");
    sounds._oneShot = engine::Ptr<engine::AudioSource>(&oneShot);

    return root;
}

}  // namespace

Racing::Car::CarStateManager& BuildCar(engine::Scene& scene, const Properties::CarRef& car,
                                       const Properties::DriverRef& driver, const Properties::TyreRef& tyre,
                                       const CarTemplateSettings& settings, engine::GameObject* parent) {
    engine::GameObject& root = scene.Instantiate(CarTemplate(car, driver, tyre, settings), parent);
    return *root.GetComponent<Racing::Car::CarStateManager>();
}

engine::Template CarTemplate(Properties::CarRef car, Properties::DriverRef driver, Properties::TyreRef tyre,
                             CarTemplateSettings settings) {
    const std::string name = "Car " + (driver ? driver->Alias : std::string());
    return engine::Template{name, [car = std::move(car), driver = std::move(driver), tyre = std::move(tyre),
                                   settings](engine::Scene& scene) -> engine::GameObject& {
                                return MakeCar(scene, car, driver, tyre, settings);
                            }};
}

}  // namespace Scenes
