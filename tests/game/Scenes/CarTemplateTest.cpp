/*
 * Builds cars from the loaded content catalogue and checks the finished objects: their states,
 * condition, collider, ray fans, wheels and paint. Each test has its own scene, while the
 * catalogue is loaded once and shared between them. The ray test moves a second car into view and
 * steps the scene before casting; the other tests read the cars just as they were built, without a
 * step.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/TrailRenderer.h"
#include "engine/spline/SplineFollower.h"
#include "game/Content/ContentLoader.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarSoundManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/States/PitState.h"
#include "game/Racing/Car/States/RacingState.h"
#include "game/Racing/Car/States/StartingState.h"
#include "game/Scenes/CarTemplate.h"

using Racing::Car::CarStateManager;
using Racing::Car::TyreLoc;
namespace States = Racing::Car::States;

namespace {

// Loaded on first use and kept until the process ends. Cars are built from the same entries the
// tests compare against, so the references themselves can be checked for equality.
const Content::CatalogRef& Catalog() {
    static const Content::CatalogRef catalog = Content::ContentLoader::Load();
    return catalog;
}

// The entry picks both car and driver and must be within both lists. The tyre index wraps round:
// with three tyres, entry 4 would take tyre 1. The returned car belongs to the scene and is gone
// with it.
CarStateManager& MakeCar(engine::Scene& scene, size_t entry = 0) {
    const auto& c = *Catalog();
    return Scenes::BuildCar(scene, c.Cars()[entry], c.Drivers()[entry], c.Tyres()[entry % c.Tyres().size()]);
}

}  // namespace

TEST(CarTemplate, MakesAStandingCarWithItsStateTableAndCondition) {
    engine::Scene scene;
    CarStateManager& car = MakeCar(scene);
    EXPECT_EQ(car.gameObject().Layer(), Scenes::kCarLayer);
    EXPECT_EQ(engine::Layers::LayerToName(Scenes::kCarLayer), Scenes::kCarLayerName);

    // The casts check the concrete class stored under each index; a state of another class gives
    // null.
    EXPECT_NE(dynamic_cast<States::StartingState*>(&car.State(CarStateManager::kStartingState)), nullptr);
    EXPECT_NE(dynamic_cast<States::RacingState*>(&car.State(CarStateManager::kRacingState)), nullptr);
    EXPECT_NE(dynamic_cast<States::PitState*>(&car.State(CarStateManager::kPitState)), nullptr);
    EXPECT_EQ(car.CurrentState(), &car.State(CarStateManager::kStartingState));
    EXPECT_EQ(car.GetRacingState(), &car.State(CarStateManager::kRacingState));

    ASSERT_TRUE(car.PropertyManager);
    ASSERT_TRUE(car.RaceInfo);
    // The race info has to be the component on the car's own object, so that code reaching it
    // either way sees the same values.
    EXPECT_EQ(car.RaceInfo.get(), car.GetComponent<CarRaceInfo>());
    EXPECT_EQ(car.PropertyManager->Car, Catalog()->Cars()[0]);
    EXPECT_EQ(car.PropertyManager->Driver, Catalog()->Drivers()[0]);
    EXPECT_EQ(car.PropertyManager->Tyre.Value(), Catalog()->Tyres()[0]);
    EXPECT_EQ(car.PittingStatus.Value(), Racing::Car::PitStatus::NoPit);

    auto* collider = car.GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_FALSE(collider->IsTrigger());
    auto* follower = car.GetComponent<engine::SplineFollower>();
    ASSERT_NE(follower, nullptr);
    EXPECT_FALSE(follower->Enabled()) << "the pit lane's follower waits for the pit state";
}

TEST(CarTemplate, TheRaysStartOutsideTheCarAndSeeCarsAndBarriers) {
    engine::Scene scene;
    CarStateManager& car = MakeCar(scene);
    States::RacingState& racing = *car.GetRacingState();
    EXPECT_TRUE(racing.CollisionMask.Contains(Scenes::kCarLayer));
    EXPECT_TRUE(racing.CollisionMask.Contains(Scenes::kBarrierLayer));
    // An empty fan would let the loops below pass without checking anything, and the front fan's
    // first ray is used further down.
    EXPECT_GE(racing._frontRays.size(), 1u);
    EXPECT_GE(racing._leftRays.size(), 1u);
    EXPECT_GE(racing._rightRays.size(), 1u);
    // A ray starting inside this box could report the car itself instead of what lies around it.
    const engine::OrientedBox own = car.GetComponent<engine::BoxCollider>()->ComputeWorldVolume().box;
    const engine::Transform& body = car.transform();
    for (const auto* fan : {&racing._frontRays, &racing._leftRays, &racing._rightRays})
        for (const auto& ray : *fan) EXPECT_FALSE(own.Contains(ray->Position())) << ray->gameObject().Name();
    // For unit vectors, a dot product above 0.9 means within about 26 degrees of the axis. The
    // left fan is measured against the right axis, hence the negative bound.
    for (const auto& ray : racing._frontRays) EXPECT_GT(glm::dot(ray->Forward(), body.Forward()), 0.9f);
    for (const auto& ray : racing._leftRays) EXPECT_LT(glm::dot(ray->Forward(), body.Right()), -0.9f);
    for (const auto& ray : racing._rightRays) EXPECT_GT(glm::dot(ray->Forward(), body.Right()), 0.9f);

    // Another car straight ahead is seen by the front fan.
    CarStateManager& other = MakeCar(scene, 1);
    // The offset is along world z, so this relies on the first car being built facing that way.
    other.transform().SetPosition(body.Position() + engine::Vec3(0.0f, 0.0f, 6.0f));
    // A step of no time lets the scene take in the move without driving either car on.
    scene.Step(0.0f);
    engine::RaycastHit hit;
    ASSERT_TRUE(racing.RayControl(racing._frontRays, hit, 10.0f));
    EXPECT_EQ(&hit.collider->gameObject(), &other.gameObject());
    // 6.0 - 3.6 - 0.05 is 2.35, so a distance from 2.30 to 2.40 passes.
    EXPECT_NEAR(hit.distance, 6.0f - 3.6f - 0.05f, 0.05f) << "the nearest ray's hit: the tail of the car ahead";

    // The rays follow their holder when it is moved on the car, and the car when it turns.
    const float before = hit.distance;
    // Moving the rays' parent one unit forward brings their origins that much nearer the car
    // ahead, so about 2.35 becomes about 1.35.
    engine::Transform& holder = *racing._frontRays.front()->Parent();
    holder.SetLocalPosition(holder.LocalPosition() + engine::Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(racing.RayControl(racing._frontRays, hit, 10.0f));
    EXPECT_NEAR(hit.distance, before - 1.0f, 1e-4f);
    for (const auto& ray : racing._frontRays) {
        if (!racing.RayControl({ray}, hit, 10.0f)) continue;  // the spread rays pass beside it
        // Going back along the ray from its current position must land on the hit point; a cast
        // from an outdated origin would miss it by the distance moved.
        EXPECT_NEAR(glm::distance(hit.point, ray->Position() + ray->Forward() * hit.distance), 0.0f, 1e-4f)
            << ray->gameObject().Name() << ": the cast starts where the origin is";
    }
    car.transform().SetRotation(engine::AngleAxis(90.0f, engine::Vec3(0.0f, 1.0f, 0.0f)));
    EXPECT_FALSE(racing.RayControl(racing._frontRays, hit, 10.0f)) << "turned away from the car ahead";
}

TEST(CarTemplate, WheelsTrailsAndPaintAreWired) {
    engine::Scene scene;
    CarStateManager& car = MakeCar(scene);
    Racing::Car::CarPropertyManager& props = *car.PropertyManager;
    States::RacingState& racing = *car.GetRacingState();
    EXPECT_EQ(props.TyreMesh.Count(), 4u);
    for (int i = 0; i < Racing::Car::kTyreLocCount; ++i) {
        engine::MeshRenderer* wheel = props.TyreMesh[TyreLoc(i)].get();
        ASSERT_NE(wheel, nullptr);
        // Material 1 carries the tyre's colour, so the wheel needs at least two materials before
        // it is read.
        ASSERT_GE(wheel->MaterialCount(), 2);
        EXPECT_EQ(wheel->SharedMaterial(1)->color, props.Tyre.Value()->Color);
    }
    // The front wheels steer.
    ASSERT_EQ(racing._tires.size(), 2u);
    // Index 0 is the left wheel and 1 the right. The owning game objects are compared, so the two
    // lists may hold different components of the same wheel.
    EXPECT_EQ(&racing._tires[0]->gameObject(), &props.TyreMesh[TyreLoc::FrontLeft]->gameObject());
    EXPECT_EQ(&racing._tires[1]->gameObject(), &props.TyreMesh[TyreLoc::FrontRight]->gameObject());
    ASSERT_EQ(racing._tireMarks.size(), 2u);
    for (const auto& mark : racing._tireMarks) EXPECT_FALSE(mark->Emitting());
    ASSERT_FALSE(props.DriverMesh.empty());
    EXPECT_EQ(props.DriverMesh[0]->SharedMaterial(0)->color, props.Driver->Material.BaseColor);
    ASSERT_TRUE(car.KOParticle);
    EXPECT_NE(car.GetComponentInChildren<Racing::Car::CarSoundManager>(), nullptr);
}

TEST(CarTemplate, TwoCarsShareNoPaint) {
    engine::Scene scene;
    CarStateManager& a = MakeCar(scene, 0);
    CarStateManager& b = MakeCar(scene, 1);
    // The material objects are compared, not their colours: a shared one would repaint both cars
    // when either changes, even if the colours happened to match now.
    EXPECT_NE(a.PropertyManager->TyreMesh[TyreLoc::FrontLeft]->SharedMaterial(1),
              b.PropertyManager->TyreMesh[TyreLoc::FrontLeft]->SharedMaterial(1));
    EXPECT_NE(a.PropertyManager->DriverMesh[0]->SharedMaterial(0), b.PropertyManager->DriverMesh[0]->SharedMaterial(0));
}
