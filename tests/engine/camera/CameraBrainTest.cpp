/*
 * Checks how the brain picks a live camera and blends its view from one camera to the next. Each
 * test creates cameras through the fixture, steps the scene and reads the brain's output, so a
 * change to a camera shows in the output only after a step. Blend tests use linear easing, which
 * makes the expected values plain fractions: the frame of the change still shows the old view, and
 * each later frame adds 1/60 s of progress. That is why many counts are one frame more than the
 * blended time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Bounds the length of the difference, not each component, so the whole error must stay under a
// thousandth of a unit.
MATCHER_P(Near, expected, "") { return glm::length(arg - expected) < 1e-3f; }

class CameraBrainTest : public ::testing::Test {
protected:
    Scene scene;
    // Taken from the scene, so it must be declared after it: members are initialised in order of
    // declaration.
    CameraBrain& brain = scene.System<CameraBrain>();

    // The object is placed before the camera is added, and no step runs in between, so the brain
    // first updates with the priority and enabled state already set. The scene owns the camera;
    // the reference is good only while its object lives.
    VirtualCamera& Camera(const char* name, Vec3 pos, int priority = 10, bool enabled = true) {
        auto& g = scene.CreateGameObject(name);
        g.transform().SetPosition(pos);
        auto& cam = g.AddComponent<VirtualCamera>();
        cam.SetPriority(priority);
        cam.SetEnabled(enabled);
        return cam;
    }
    std::string Live() const { return brain.LiveCamera() ? brain.LiveCamera()->gameObject().Name() : ""; }
};

}  // namespace

TEST_F(CameraBrainTest, TheLiveCameraIsTheEnabledOneOfHighestPriority) {
    // A blend of zero time makes every change a cut, so the output can be compared without
    // waiting.
    brain.SetDefaultBlend({0.0f, Ease::Linear});
    auto& race = Camera("race", Vec3(0.0f), 10);
    auto& pit = Camera("pit", Vec3(0.0f), 20, false);
    auto& garage = Camera("garage", Vec3(0.0f), 10);  // same priority, enabled later: wins the tie
    scene.Step(kDt);
    EXPECT_EQ(Live(), "garage");
    EXPECT_TRUE(garage.IsLive());

    pit.SetEnabled(true);
    scene.Step(kDt);
    EXPECT_EQ(Live(), "pit");
    pit.SetEnabled(false);
    scene.Step(kDt);
    EXPECT_EQ(Live(), "garage");

    garage.gameObject().SetActive(false);
    scene.Step(kDt);
    EXPECT_EQ(Live(), "race");
    race.SetEnabled(false);  // nothing enabled: the view stays where it was
    race.transform().SetPosition(Vec3(5, 5, 5));
    scene.Step(kDt);
    EXPECT_THAT(brain.Output().position, Near(Vec3(0.0f)));
    // Race is enabled after garage below and would win a tie, but 1 against 10 is no tie.
    race.SetPriority(1);
    garage.gameObject().SetActive(true);  // re-enabled: the latest of its priority again
    race.SetEnabled(true);
    scene.Step(kDt);
    EXPECT_EQ(Live(), "garage");
}

TEST_F(CameraBrainTest, AChangeBlendsOverItsTimeFromTheFrameOfTheChange) {
    brain.SetDefaultBlend({1.0f, Ease::Linear});
    Camera("race", Vec3(0, 0, 0));
    scene.Step(kDt);
    EXPECT_TRUE(brain.HasOutput());
    EXPECT_FALSE(brain.IsBlending());  // the first camera is cut to

    // Sixty units in sixty frames: the view moves one unit a frame.
    auto& pit = Camera("pit", Vec3(60, 0, 0), 20);
    pit.transform().SetRotation(AngleAxis(90.0f, Vec3(0, 1, 0)));
    pit.SetFieldOfView(30.0f);
    std::vector<std::string> changes;
    // Subscribed after the race camera went live, so only the change to pit is recorded.
    auto sub = brain.OnLiveCameraChanged([&](VirtualCamera& c) { changes.push_back(c.gameObject().Name()); });

    scene.Step(kDt);  // the frame of the change still shows the old view
    EXPECT_EQ(Live(), "pit");
    EXPECT_TRUE(brain.IsBlending());
    EXPECT_THAT(brain.Output().position, Near(Vec3(0.0f)));
    // 30 of 60 frames: x is 30, the angle 45 of 90 degrees, and the field of view 45, midway
    // between the race camera's untouched 60 and pit's 30.
    scene.StepFrames(30);
    EXPECT_THAT(brain.Output().position, Near(Vec3(30, 0, 0)));
    EXPECT_NEAR(brain.Output().fieldOfView, 45.0f, 1e-3f);
    EXPECT_NEAR(AngleBetween(brain.Output().rotation, AngleAxis(45.0f, Vec3(0, 1, 0))), 0.0f, 0.1f);
    // 59 frames after the change, one short of the end.
    scene.StepFrames(29);
    EXPECT_TRUE(brain.IsBlending());
    scene.Step(kDt);  // one second after the change
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_THAT(brain.Output().position, Near(Vec3(60, 0, 0)));
    EXPECT_EQ(changes, (std::vector<std::string>{"pit"}));
}

TEST_F(CameraBrainTest, ACamerasOwnBlendOverridesTheDefaultAndZeroCuts) {
    // Long enough to tell the two apart: after a quarter second this blend would be at x = 0.25,
    // the camera's own at 5.
    brain.SetDefaultBlend({10.0f, Ease::Linear});
    Camera("race", Vec3(0.0f));
    scene.Step(kDt);
    auto& quick = Camera("quick", Vec3(10, 0, 0), 20);
    quick.SetBlendIn(CameraBlend{0.5f, Ease::Linear});
    scene.StepFrames(16);  // the change, then 15 frames: a quarter second
    EXPECT_THAT(brain.Output().position, Near(Vec3(5, 0, 0)));

    // Goes live while the blend to quick is only half done, so the cut must also end that blend.
    auto& cut = Camera("cut", Vec3(-10, 0, 0), 30);
    cut.SetBlendIn(CameraBlend{0.0f, Ease::Linear});
    scene.Step(kDt);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_THAT(brain.Output().position, Near(Vec3(-10, 0, 0)));
}

TEST_F(CameraBrainTest, BlendingFollowsAMovingOldCameraAndHoldsADisabledOne) {
    brain.SetDefaultBlend({1.0f, Ease::Linear});
    auto& race = Camera("race", Vec3(0.0f));
    scene.Step(kDt);
    Camera("pit", Vec3(0, 0, 0), 20);
    scene.Step(kDt);
    race.transform().SetPosition(Vec3(0, 10, 0));  // the old camera keeps moving
    scene.StepFrames(30);
    EXPECT_THAT(brain.Output().position, Near(Vec3(0, 5, 0)));

    race.SetEnabled(false);  // now held where it was
    race.transform().SetPosition(Vec3(0, 100, 0));
    // 45 of 60 frames leave a quarter of the old view: 10 * 0.25 = 2.5. Following the disabled
    // camera to 100 would give 25.
    scene.StepFrames(15);
    EXPECT_THAT(brain.Output().position, Near(Vec3(0, 2.5f, 0)));
}

TEST_F(CameraBrainTest, AChangeInTheMiddleOfABlendStartsFromTheViewAsItStands) {
    brain.SetDefaultBlend({1.0f, Ease::Linear});
    Camera("race", Vec3(0.0f));
    scene.Step(kDt);
    auto& pit = Camera("pit", Vec3(10, 0, 0), 20);
    scene.StepFrames(31);  // halfway: the view at (5, 0, 0)
    Vec3 before = brain.Output().position;
    EXPECT_THAT(before, Near(Vec3(5, 0, 0)));
    // The new blend takes a full second from (5, 0, 0) to the origin, so 30 frames later the view
    // is at 2.5. Starting from pit's own position would make it jump to 10.
    pit.SetEnabled(false);  // back to the race camera
    scene.Step(kDt);
    EXPECT_THAT(brain.Output().position, Near(before));  // no jump
    scene.StepFrames(30);
    EXPECT_THAT(brain.Output().position, Near(Vec3(2.5f, 0, 0)));
    scene.StepFrames(30);
    EXPECT_THAT(brain.Output().position, Near(Vec3(0.0f)));
}

// A cut asked for in a frame shows the live camera as it is: a change in that frame is not blended,
// and a blend under way ends; later changes blend again.
TEST_F(CameraBrainTest, ACutShowsTheLiveCameraAtOnce) {
    brain.SetDefaultBlend({1.0f, Ease::Linear});
    Camera("garage", Vec3(0.0f));
    scene.Step(kDt);
    Camera("race", Vec3(5000, 0, 0), 20);
    // Asked for before the step that notices the new camera, so it applies to that change.
    brain.Cut();
    scene.Step(kDt);
    EXPECT_EQ(Live(), "race");
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_THAT(brain.Output().position, Near(Vec3(5000, 0, 0)));

    auto& pit = Camera("pit", Vec3(5010, 0, 0), 30);
    scene.StepFrames(16);
    EXPECT_TRUE(brain.IsBlending()) << "a change without a cut blends";
    // No camera changes here: the cut only ends the blend that is a quarter done.
    brain.Cut();
    scene.Step(kDt);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_THAT(brain.Output().position, Near(pit.transform().Position()));
}

TEST_F(CameraBrainTest, BlendsRunOnGameTime) {
    brain.SetDefaultBlend({1.0f, Ease::Linear});
    Camera("race", Vec3(0.0f));
    scene.Step(kDt);
    Camera("pit", Vec3(10, 0, 0), 20);
    scene.StepFrames(31);
    Time::SetTimeScale(0.0f);
    // More frames than the whole blend needs, so one running on real time would have finished.
    scene.StepFrames(100);
    EXPECT_THAT(brain.Output().position, Near(Vec3(5, 0, 0)));
    Time::SetTimeScale(1.0f);
    scene.StepFrames(30);
    EXPECT_THAT(brain.Output().position, Near(Vec3(10, 0, 0)));
}

TEST_F(CameraBrainTest, AFollowCameraKeepsItsOffsetInTheTargetsFrameAndLooksAtIt) {
    auto& car = scene.CreateGameObject("car");
    auto& cam = Camera("chase", Vec3(0.0f));
    cam.SetFollow(&car.transform());
    cam.SetFollowOffset(Vec3(0, 3, -8));
    cam.SetLookAt(&car.transform());
    scene.Step(kDt);
    EXPECT_THAT(brain.Output().position, Near(Vec3(0, 3, -8)));
    EXPECT_THAT(brain.Output().Forward(), Near(glm::normalize(Vec3(0, -3, 8))));

    // The car turns to drive along +X: the camera swings round behind it.
    car.transform().SetRotation(AngleAxis(90.0f, Vec3(0, 1, 0)));
    car.transform().SetPosition(Vec3(20, 0, 0));
    scene.Step(kDt);
    // The quarter turn takes the offset (0, 3, -8) to (-8, 3, 0); added to the car at x = 20 this
    // gives (12, 3, 0).
    EXPECT_THAT(brain.Output().position, Near(Vec3(12, 3, 0)));
    EXPECT_THAT(AudioListener::Position(), Near(Vec3(12, 3, 0)));

    // A dead target is dropped: the camera falls back on its own transform.
    scene.DestroyImmediate(&car);
    scene.Step(kDt);
    EXPECT_EQ(cam.Follow(), nullptr);
    EXPECT_THAT(brain.Output().position, Near(Vec3(0.0f)));
    // The listener's position is static and would otherwise carry over into later tests.
    AudioListener::SetPosition(Vec3(0.0f));
}

TEST_F(CameraBrainTest, FollowDampingClosesTheGapOverTime) {
    auto& car = scene.CreateGameObject("car");
    auto& cam = Camera("chase", Vec3(0.0f));
    cam.SetFollow(&car.transform());
    cam.SetFollowDamping(0.5f);
    scene.Step(kDt);  // just enabled: exactly on target
    EXPECT_THAT(cam.State().position, Near(Vec3(0.0f)));
    car.transform().SetPosition(Vec3(10, 0, 0));
    scene.StepFrames(30);  // one damping time: about two thirds of the way
    EXPECT_NEAR(cam.State().position.x, 10.0f * (1.0f - std::exp(-1.0f)), 0.01f);
    // Five more seconds are ten damping times, which shrink the remaining 3.68 units to under
    // 0.001.
    scene.StepFrames(300);
    EXPECT_NEAR(cam.State().position.x, 10.0f, 1e-3f);
}
