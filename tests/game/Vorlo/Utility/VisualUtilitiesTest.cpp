// The visual utilities: a billboard that keeps facing the camera, a graphic that pulses between two
// colours, and the switch that hands a jointed figure to the physics.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Vorlo/Utility/Billboard.h"
#include "game/Vorlo/Utility/GraphicColorLerper.h"
#include "game/Vorlo/Utility/RagdollEnabler.h"

namespace {

using engine::Color;
using engine::Vec3;
using Vorlo::Utility::Billboard;
using Vorlo::Utility::GraphicColorLerper;
using Vorlo::Utility::RagdollEnabler;

constexpr float kDt = 1.0f / 60.0f;

float Angle(const engine::Quat& a, const engine::Quat& b) {
    return engine::AngleBetween(a, b);
}

TEST(Billboard, WithoutATargetItTakesTheMainCamerasOrientationEveryFrameRollsIncluded) {
    engine::Scene scene;
    engine::GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    engine::GameObject& label = scene.CreateGameObject("Label");
    // Placed away from the camera, so that turning to look at the camera would give a different
    // rotation from copying its orientation.
    label.transform().SetPosition(Vec3(10.0f, 2.0f, 30.0f));
    auto& board = label.AddComponent<Billboard>();
    // No frame has run yet, so the target must be found while the component is being added. The
    // camera therefore has to exist and carry its tag before the label is built.
    EXPECT_EQ(board.Target.get(), &camera.transform()) << "the main camera, taken at creation";

    const engine::Quat poses[] = {
        engine::LookRotation(glm::normalize(Vec3(0.3f, -0.2f, 1.0f))),
        engine::AngleAxis(40.0f, Vec3(0, 0, 1)) * engine::LookRotation(Vec3(0, 0, 1)),  // a roll
        engine::AngleAxis(-70.0f, Vec3(0, 1, 0)) * engine::AngleAxis(25.0f, Vec3(0, 0, 1)),
    };
    for (const engine::Quat& q : poses) {
        camera.transform().SetRotation(q);
        scene.Step(kDt);
        EXPECT_LT(Angle(label.transform().Rotation(), q), 0.05f);
        EXPECT_EQ(label.transform().Position(), Vec3(10.0f, 2.0f, 30.0f)) << "it turns, it does not move";
    }
}

TEST(Billboard, AnAuthoredTargetIsFollowedInstead) {
    engine::Scene scene;
    engine::GameObject& camera = scene.CreateGameObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<engine::Camera>();
    engine::GameObject& other = scene.CreateGameObject("Other");
    // Turned well away from the camera's untouched rotation, so following the wrong one of the two
    // cannot pass.
    other.transform().SetRotation(engine::AngleAxis(90.0f, Vec3(0, 1, 0)));
    // Setting Target inside the template makes it part of the authored object. The tagged main
    // camera is in the scene too, and must not replace it.
    engine::Template t{"Label", [&](engine::Scene& s) -> engine::GameObject& {
                           engine::GameObject& g = s.CreateGameObject("Label");
                           g.AddComponent<Billboard>().Target =
                               engine::Ptr<engine::Transform>(&other.transform());
                           return g;
                       }};
    engine::GameObject& label = scene.Instantiate(t);
    scene.Step(kDt);
    EXPECT_LT(Angle(label.transform().Rotation(), other.transform().Rotation()), 0.05f);
}

class Lerper : public ::testing::Test {
protected:
    // The image and the lerper share one object, which is where the lerper looks for its graphic.
    // The closing step has zero length, so the lerper starts up without using any of the pulse,
    // and each test counts its time from the start of the first leg.
    Lerper() {
        engine::GameObject& canvas = scene.CreateGameObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        engine::ui::RectTransform& rect = engine::ui::CreateUiObject(canvas, "Warning");
        image = &rect.gameObject().AddComponent<engine::ui::Image>();
        lerper = &rect.gameObject().AddComponent<GraphicColorLerper>();
        scene.Step(0.0f);  // its first run finds the graphic
    }
    static void ExpectColour(const Color& c, const Color& want, const char* when) {
        // Compared channel by channel with a tolerance, because the colours are reached through
        // many small float steps.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(c[k], want[k], 1e-4f) << when << ", channel " << k;
    }
    engine::Scene scene;
    engine::ui::Image* image = nullptr;
    GraphicColorLerper* lerper = nullptr;
};

TEST_F(Lerper, WithTheDefaultsItReachesTheSecondaryColourAtHalfASecondAndTheBaseAtOne) {
    EXPECT_EQ(lerper->Speed, 2.0f);
    EXPECT_EQ(lerper->Base, Color(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(lerper->Secondary, Color(1.0f, 1.0f, 1.0f, 0.3f));
    struct Moment {
        int frames;  // of 1/20 s
        float alpha;
    };
    // A leg is 1 / 2 s: white at 30 % opacity at 0.5 s, opaque again at 1 s, and so on.
    const Moment moments[] = {{5, 0.65f}, {10, 0.3f}, {15, 0.65f}, {20, 1.0f}, {30, 0.3f}, {40, 1.0f}};
    // Carried over between moments, so the frame numbers are totals since the start: the second
    // moment runs five more frames, not ten. The first is 5 * 0.05 = 0.25 s, half a leg, where
    // alpha is halfway between 1 and 0.3, that is 0.65.
    int done = 0;
    for (const Moment& m : moments) {
        for (; done < m.frames; ++done) scene.Step(0.05f);
        ExpectColour(image->GetColor(), Color(1.0f, 1.0f, 1.0f, m.alpha), "a pulse");
    }
}

TEST_F(Lerper, ALongFrameLandsExactlyOnTheEndColourAndTheNextLegStartsFromZero) {
    // Red, blue and alpha all differ between the two colours, so a leg running in the wrong
    // direction shows up.
    lerper->Base = Color(1.0f, 0.0f, 0.0f, 1.0f);
    lerper->Secondary = Color(0.0f, 0.0f, 1.0f, 0.5f);
    // At the default speed of 2 this is 0.2 * 2 = 0.4 of the leg: red falls to 0.6, blue rises to
    // 0.4 and alpha drops by 0.4 * 0.5 to 0.8.
    scene.Step(0.2f);  // 0.4 of the way
    ExpectColour(image->GetColor(), Color(0.6f, 0.0f, 0.4f, 0.8f), "in the first leg");
    // Adds 1.6 to the 0.4 already covered. The sum of 2.0 is held at 1, and the surplus does not
    // carry into the return leg.
    scene.Step(0.8f);  // past the end by far: the excess is dropped
    ExpectColour(image->GetColor(), lerper->Secondary, "a long frame");
    // 0.1 * 2 = 0.2 of the way from the secondary colour back to the base: red 0.2, blue 0.8,
    // alpha 0.5 + 0.2 * 0.5 = 0.6.
    scene.Step(0.1f);  // the way back, from its beginning
    ExpectColour(image->GetColor(), Color(0.2f, 0.0f, 0.8f, 0.6f), "the next leg");
}

// A figure of two parts: one body authored simulated, one kinematic, one collider switched off.
class Ragdoll : public ::testing::Test {
protected:
    // Builds the figure from a template and returns its enabler. Each call appends to the two
    // lists below, so a test should call it once if it wants to index the parts as 0 and 1.
    RagdollEnabler& Build(bool isDisabled) {
        engine::Template t{"Figure", [&](engine::Scene& s) -> engine::GameObject& {
                               engine::GameObject& root = s.CreateGameObject("Figure");
                               for (int i = 0; i < 2; ++i) {
                                   engine::GameObject& part = s.CreateGameObject("Part", &root);
                                   // Both parts start at height 3, the value that the falling
                                   // checks compare with.
                                   part.transform().SetPosition(Vec3(float(i), 3.0f, 0.0f));
                                   auto& box = part.AddComponent<engine::BoxCollider>(Vec3(0.5f));
                                   // With this and the kinematic flag below, the parts start in
                                   // opposite states, so switching the figure either on or off has
                                   // to change something in both lists.
                                   box.SetEnabled(i == 0);
                                   auto& body = part.AddComponent<engine::Rigidbody>();
                                   body.SetIsKinematic(i == 1);
                                   colliders.push_back(&box);
                                   bodies.push_back(&body);
                               }
                               // Set within the template, so the choice is already made when the
                               // component first acts on it.
                               root.AddComponent<RagdollEnabler>().IsDisabled = isDisabled;
                               return root;
                           }};
        return *scene.Instantiate(t).GetComponent<RagdollEnabler>();
    }
    engine::Scene scene;
    // These pointers are borrowed from the scene, which owns the components, and are valid only
    // while it keeps the figure.
    std::vector<engine::BoxCollider*> colliders;
    std::vector<engine::Rigidbody*> bodies;
};

TEST_F(Ragdoll, LeftEnabledTheFigureKeepsItsPhysicsAsAuthoredUntilSwitched) {
    RagdollEnabler& ragdoll = Build(false);
    // The collider that is switched off is counted as well; SetState could not turn it on later if
    // it had been left out.
    EXPECT_EQ(ragdoll.ColliderCount(), 2u);
    EXPECT_EQ(ragdoll.BodyCount(), 2u);
    scene.StepSeconds(0.5, kDt);
    EXPECT_TRUE(colliders[0]->Enabled());
    EXPECT_FALSE(colliders[1]->Enabled());
    EXPECT_FALSE(bodies[0]->IsKinematic());
    EXPECT_TRUE(bodies[1]->IsKinematic());
    EXPECT_LT(bodies[0]->transform().Position().y, 3.0f) << "the simulated part falls";
    // Exact equality is intended: gravity does not move a kinematic body at all.
    EXPECT_EQ(bodies[1]->transform().Position().y, 3.0f) << "the kinematic one stays";

    ragdoll.SetState(true);
    for (auto* c : colliders) EXPECT_TRUE(c->Enabled());
    for (auto* b : bodies) EXPECT_FALSE(b->IsKinematic());
    scene.StepSeconds(0.3, kDt);
    EXPECT_LT(bodies[1]->transform().Position().y, 3.0f) << "switched on, it falls too";

    ragdoll.SetState(false);
    for (auto* c : colliders) EXPECT_FALSE(c->Enabled());
    for (auto* b : bodies) EXPECT_TRUE(b->IsKinematic());
    // Taken after the switch, while the body had been falling for 0.8 s. The exact comparison
    // below shows that none of that speed carries it further.
    const Vec3 held = bodies[0]->transform().Position();
    scene.StepSeconds(0.3, kDt);
    EXPECT_EQ(bodies[0]->transform().Position(), held);
}

TEST_F(Ragdoll, StartingDisabledSwitchesTheFigureOffWhenCreated) {
    // No frame runs between this and the checks, so the switching must happen during
    // instantiation. The half second afterwards shows that the figure then holds its pose.
    Build(true);
    for (auto* c : colliders) EXPECT_FALSE(c->Enabled());
    for (auto* b : bodies) EXPECT_TRUE(b->IsKinematic());
    scene.StepSeconds(0.5, kDt);
    EXPECT_EQ(bodies[0]->transform().Position().y, 3.0f) << "the figure stands as posed";
}

}  // namespace
