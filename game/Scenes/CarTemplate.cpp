#include "game/Scenes/CarTemplate.h"

#include <cassert>
#include <map>
#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/audio/WavFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Assets.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VehicleModels.h"
#include "engine/spline/SplineFollower.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Garage/Customize/Liveries.h"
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
// The model is made 4.8 long; the car's look is scaled to the length of its box.
constexpr float kModelLength = 4.8f;
const Vec3 kModelWheels[] = {{-0.86f, 0.34f, 1.45f}, {0.86f, 0.34f, 1.45f}, {-0.86f, 0.34f, -1.38f}, {0.86f, 0.34f, -1.38f}};
const Vec3 kModelDriver(0.0f, 0.74f, 0.02f);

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

    // Looks: the single-seater model, scaled to the car's box. The body wears the livery of the car's
    // skin, the tyre bands (material 1 of each wheel) the compound's colour, the helmet the driver's.
    const float scale = settings.Length / kModelLength;
    engine::GameObject& body = Child(scene, root, "Body", Vec3(0.0f));
    body.transform().SetLocalScale(Vec3(scale));
    engine::MaterialPtr paint = engine::Material::Create("CarBody", engine::Color(1.0f));
    paint->smoothness = 0.7f;
    paint->SetTexture(engine::Material::kBaseMap, Garage::Customize::LiveryTexture(car->Skin));
    // The same liveries for whatever else wears a car's skin (the qualifying car), also in a race
    // set up without the garage's deal.
    if (!Racing::Car::CarPropertyManager::LiveryTextures)
        Racing::Car::CarPropertyManager::LiveryTextures = Garage::Customize::LiveryTexture;
    auto& bodyRenderer = body.AddComponent<engine::MeshRenderer>(engine::SingleSeaterBodyMesh(), paint);
    props.BodyMesh = engine::Ptr<engine::MeshRenderer>(&bodyRenderer);
    engine::GameObject& helmet = Child(scene, root, "Driver", kModelDriver * scale);
    helmet.transform().SetLocalScale(Vec3(scale));
    auto& helmetRenderer =
        helmet.AddComponent<engine::MeshRenderer>(engine::HelmetMesh(), engine::Material::Create("Driver"));
    props.DriverMesh.emplace_back(&helmetRenderer);

    static const engine::MaterialPtr rubber = [] {
        engine::MaterialPtr m = engine::Material::Create("Rubber", engine::Color(1.0f));
        m->smoothness = 0.15f;
        return m;
    }();
    struct Corner {
        TyreLoc loc;
        const char* name;
        bool steers;
    };
    const Corner corners[] = {
        {TyreLoc::FrontLeft, "Wheel FL", true},
        {TyreLoc::FrontRight, "Wheel FR", true},
        {TyreLoc::RearLeft, "Wheel RL", false},
        {TyreLoc::RearRight, "Wheel RR", false},
    };
    std::vector<std::pair<TyreLoc, engine::Ptr<engine::MeshRenderer>>> wheels;
    for (size_t i = 0; i < 4; ++i) {
        const Corner& c = corners[i];
        const Vec3 at = kModelWheels[i] * scale;
        engine::GameObject& wheel = Child(scene, root, c.name, at);
        // The rear tyres are the wider ones.
        wheel.transform().SetLocalScale(c.steers ? Vec3(scale) : Vec3(1.15f, 1.04f, 1.04f) * scale);
        engine::MaterialPtr band = engine::Material::Create("TyreBand", engine::Rgba(25, 25, 28));
        band->smoothness = 0.2f;
        auto& renderer = wheel.AddComponent<engine::MeshRenderer>(engine::SingleSeaterWheelMesh(),
                                                                  std::vector<engine::MaterialPtr>{rubber, band});
        wheels.emplace_back(c.loc, engine::Ptr<engine::MeshRenderer>(&renderer));
        if (c.steers) racing._tires.emplace_back(&wheel.transform());
        if (!c.steers) {
            // Skid marks are laid where the rear tyres touch the road.
            engine::GameObject& mark = Child(scene, root, std::string("SkidMark ") + (at.x < 0 ? "L" : "R"),
                                             Vec3(at.x, 0.02f, at.z));
            auto& trail = mark.AddComponent<engine::TrailRenderer>();
            trail.width = 0.3f * scale;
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

    // Damage smoke: dark puffs that rise from over the engine and spread as they thin out, so they
    // read against the road and the sky alike. Silent until the car's health falls below 30 %.
    engine::GameObject& smoke = Child(scene, root, "Smoke", Vec3(0.0f, 0.9f, -halfL * 0.35f));
    auto& smokeParticles = smoke.AddComponent<engine::ParticleSystem>();
    smokeParticles.looping = true;
    smokeParticles.rateOverTime = 12.0f;
    smokeParticles.rateOverTimeMultiplier = 0.0f;
    smokeParticles.startColor = engine::Rgba(52, 52, 56, 205);
    smokeParticles.startLifetime = 1.6f;
    smokeParticles.startSize = 1.1f;
    smokeParticles.endSizeScale = 3.4f;
    smokeParticles.startSpeed = 1.8f;
    smokeParticles.shape = engine::ParticleSystem::Shape::Cone;
    smokeParticles.direction = Vec3(0.0f, 1.0f, -0.3f);
    smokeParticles.coneAngle = 25.0f;
    smokeParticles.gravity = -1.4f;
    smoke.AddComponent<Racing::Car::SmokeController>();

    // The boost flame out of the gearbox: a yellow-hot core inside an orange plume, both glowing. Shown
    // in the template so that its controller runs; hidden at its first run until a boost starts.
    engine::GameObject& flame = Child(scene, root, "Boost", Vec3(0.0f, 0.38f, -halfL - 0.1f));
    // A cone of glowing particles out of the back.
    auto cone = [](engine::GameObject& g, float rate, float life, float size, float endScale, float speed,
                   Vec3 direction, float angle, engine::Color colour) {
        auto& ps = g.AddComponent<engine::ParticleSystem>();
        ps.looping = true;
        ps.playOnAwake = true;
        ps.rateOverTime = rate;
        ps.startLifetime = life;
        ps.startSize = size;
        ps.endSizeScale = endScale;
        ps.startSpeed = speed;
        ps.shape = engine::ParticleSystem::Shape::Cone;
        ps.direction = direction;
        ps.coneAngle = angle;
        ps.gravity = 0.0f;
        ps.startColor = colour;
    };
    cone(flame, 90.0f, 0.3f, 0.95f, 0.35f, 6.0f, Vec3(0.0f, 0.05f, -1.0f), 9.0f, engine::Rgba(255, 110, 25));
    engine::GameObject& core = Child(scene, flame, "Core", Vec3(0.0f));
    cone(core, 110.0f, 0.16f, 0.6f, 0.3f, 4.0f, Vec3(0.0f, 0.0f, -1.0f), 5.0f, engine::Rgba(255, 235, 150));
    flame.AddComponent<Racing::Car::BoostParticleController>();

    engine::GameObject& sound = Child(scene, root, "Sound", Vec3(0.0f));
    SetUpEngineSource(sound.AddComponent<engine::AudioSource>());
    auto& oneShot = sound.AddComponent<engine::AudioSource>();
    oneShot.SetSpatialBlend(0.5f);
    auto& sounds = sound.AddComponent<Racing::Car::CarSoundManager>();
    sounds._idle = CarSoundClip("engine_idle");
    sounds._speedUp = CarSoundClip("engine_speed_up");
    sounds._slowDown = CarSoundClip("engine_slow_down");
    sounds._ko = CarSoundClip("knockout");
    sounds._oneShot = engine::Ptr<engine::AudioSource>(&oneShot);

    return root;
}

}  // namespace

engine::AudioClipPtr CarSoundClip(const std::string& name) {
    static std::map<std::string, engine::AudioClipPtr> clips;
    if (auto it = clips.find(name); it != clips.end()) return it->second;
    engine::AudioClipPtr clip;
    const std::string path = engine::FindAsset("sounds/" + name + ".wav");
    if (!path.empty()) clip = engine::LoadWavClip(path, name);
    if (!clip) clip = std::make_shared<engine::AudioClip>(name, 1.0);
    return clips.emplace(name, clip).first->second;
}

void SetUpEngineSource(engine::AudioSource& source) {
    source.SetLoop(true);
    // A car hidden and shown again (before the start, at the end) takes its engine up again.
    source.SetPlayOnAwake(true);
    source.SetSpatialBlend(1.0f);
    source.SetDistances(kEngineMinDistance, kEngineMaxDistance);
    source.SetVolume(kEngineVolume);
}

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
