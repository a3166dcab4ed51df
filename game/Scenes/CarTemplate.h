#pragma once
// CarTemplate: the builder of a race car from a car model, a driver and a starting compound. It makes
// the car object on the cars' layer with its collider, its CarStateManager (with the state table
// "starting", "racing", "pit"), CarPropertyManager and CarRaceInfo, the spline follower of the pit
// lane, the ray fans, the wheels, the skid-mark trails, the knock-out particles and the body and
// driver meshes that the car's condition paints.
//
// The car is made standing in "starting" at the origin; the race puts it on its grid slot.

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "game/Properties/CarPropertiesSO.h"
#include "game/Properties/DriverPropertiesSO.h"
#include "game/Properties/TyrePropertiesSO.h"
#include "game/Scenes/TrackBuilder.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Scenes {

// The layer of the cars' colliders, named "Car".
inline constexpr int kCarLayer = 8;
inline constexpr const char* kCarLayerName = "Car";

// The authored figures of a car template, with the values every race car uses unless told otherwise.
struct CarTemplateSettings {
    // The car's box: the collider, and the frame the rays and wheels are placed on.
    float Width = 1.6f;
    float Length = 3.6f;
    float Height = 1.0f;
    float BoostMultiplier = 1.25f;
    float KODistance = 5.0f;
    float PitSpeed = 8.0f;
    int BrakePointCount = 4;
    float FrontRayDist = 2.0f;
    float SideRayDist = 0.75f;
    // The spread of the front fan either side of straight ahead, degrees.
    float FrontFanDegrees = 15.0f;
    // How near the road's edge a dodge may no longer push the car across it (world units from the
    // car's centre).
    float EdgeMargin = 1.5f;
    // What the avoidance rays hit: the other cars and the barriers.
    engine::LayerMask CollisionMask = engine::LayerMask::Of({kCarLayer, kBarrierLayer});
};

// The engine sound's level and fall-off with distance: full volume within kEngineMinDistance of the
// listener, then falling as MinDistance / distance. Ten cars mixed at the start, the loudest moment of
// a race, peak at about half of full scale (the engine mix test measures it).
inline constexpr float kEngineVolume = 0.5f;
inline constexpr float kEngineMinDistance = 5.0f;
inline constexpr float kEngineMaxDistance = 200.0f;

// A car sound by its file's name ("engine_idle"), loaded once and shared by every car. Without the
// generated sound files (a build without sox) the clip is silent but keeps its place, so the sound
// logic runs the same.
engine::AudioClipPtr CarSoundClip(const std::string& name);
// Makes `source` a car's engine: looping, played whenever it is enabled, heard from the car's place
// and fading with distance.
void SetUpEngineSource(engine::AudioSource& source);

// Makes a car now. `tyre` is the compound it starts on (it must not be empty).
Racing::Car::CarStateManager& BuildCar(engine::Scene& scene, const Properties::CarRef& car,
                                       const Properties::DriverRef& driver, const Properties::TyreRef& tyre,
                                       const CarTemplateSettings& settings = {}, engine::GameObject* parent = nullptr);
// The same as a template, for Scene::Instantiate.
engine::Template CarTemplate(Properties::CarRef car, Properties::DriverRef driver, Properties::TyreRef tyre,
                             CarTemplateSettings settings = {});

}  // namespace Scenes
