// A trackside marshal: a jointed figure whose ragdoll is switched on when a car spins out near it.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/Racing/Car/CarTestWorld.h"
#include "game/Racing/TrackMarshal.h"
#include "game/Scenes/Marshals.h"

namespace {

using cartest::CarTestWorld;
using cartest::kDt;

// The fixture leaves one marshal standing with both cars already started, so a test only has to
// spin a car and step the world.
class Marshal : public ::testing::Test {
protected:
    Marshal() {
        // Beside the oval's first side, well clear of the road; one car on the road beside it, one
        // on the far side of the oval.
        const engine::Vec3 spot(-12.0f, 0.0f, -20.0f);
        near =
            &world.AddCar(cartest::PlainDriver("NEAR"), cartest::Side(-20.0f), cartest::SideForward(-20.0f));
        far = &world.AddCar(cartest::PlainDriver("FAR"), world.OnTrack(0.6), world.ForwardAt(0.6));
        engine::GameObject& figure =
            Scenes::BuildMarshalFigure(world.scene, nullptr, spot, engine::Vec3(1.0f, 0.0f, 0.0f));
        marshal = figure.GetComponentInChildren<Racing::TrackMarshal>(true);
        // The marshal gets its cars by hand, before the first step, and the cars are started only
        // after that step.
        marshal->Cars = {engine::Ptr<Racing::Car::CarStateManager>(near),
                         engine::Ptr<Racing::Car::CarStateManager>(far)};
        world.Step();
        world.Start(*near);
        world.Start(*far);
        // The search includes inactive objects. If no body is named "Head", the pointer stays null
        // and HeadHeight() would dereference it, which is why the test asserts it first.
        for (auto* body : marshal->GetComponentsInChildren<engine::Rigidbody>(true))
            if (body->gameObject().Name() == "Head") head = body;
    }
    float HeadHeight() const { return head->transform().Position().y; }

    // The world holds the scene; the pointers below are borrowed from it and are good only while
    // it lives.
    CarTestWorld world;
    Racing::Car::CarStateManager* near = nullptr;
    Racing::Car::CarStateManager* far = nullptr;
    Racing::TrackMarshal* marshal = nullptr;
    engine::Rigidbody* head = nullptr;
};

TEST_F(Marshal, StandsPosedUntilACarSpinsOutWithinReachThenFallsAndGetsBackUp) {
    ASSERT_NE(head, nullptr);
    const float standing = HeadHeight();
    EXPECT_GT(standing, 1.6f);
    EXPECT_TRUE(head->IsKinematic()) << "the ragdoll starts switched off";
    far->Spin();
    world.StepSeconds(0.5);
    // Still spinning after half a second, so the check below is made during a live spin and not
    // after it has ended.
    ASSERT_TRUE(far->IsSpinning());
    EXPECT_FALSE(marshal->IsDown()) << "a spin far away is out of reach";

    // The near car has been started and time has passed, so it is put back at its starting spot
    // before it spins.
    near->transform().SetPosition(cartest::Side(-20.0f));
    EXPECT_FLOAT_EQ(HeadHeight(), standing) << "a car racing by does nothing";
    near->Spin();
    ASSERT_TRUE(near->IsSpinning());
    world.Step();
    EXPECT_TRUE(marshal->IsDown());
    EXPECT_FALSE(head->IsKinematic()) << "the ragdoll is on";
    world.StepSeconds(2.0);
    EXPECT_LT(HeadHeight(), 0.5f) << "the figure lies on the ground";
    EXPECT_GT(HeadHeight(), 0.0f) << "on it, not through it";
    EXPECT_LT(head->transform().Position().x, -12.0f) << "shoved away from the car";

    // 2.0 + 2.1 s plus the single step comes to just over 4.1 s since the spin, slightly past the
    // 4 s limit.
    world.StepSeconds(2.1);  // down for 4 s, then it gets up
    EXPECT_FALSE(marshal->IsDown());
    EXPECT_TRUE(head->IsKinematic());
    // The ragdoll is already off here, but the head's height is compared only after another 1.2 s,
    // once the figure has had time to rise.
    world.StepSeconds(1.2);
    EXPECT_NEAR(HeadHeight(), standing, 1e-3f) << "standing again as posed";
}

}  // namespace
