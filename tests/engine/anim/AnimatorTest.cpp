#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "support/Recorder.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Logs "<function>@<frame>" for every event it receives.
class EventProbe : public Component, public AnimationEventReceiver {
public:
    testsupport::EventLog* log = nullptr;
    std::function<void(const AnimationEvent&)> also;
    void OnAnimationEvent(const AnimationEvent& e) override {
        log->Add(e.function + "@" + std::to_string(Time::FrameCount()));
        if (also) also(e);
    }
};

// A tyre changer: stands in "Idle" until "play" is set, then runs "Change" (2 s: the wheel comes off
// at 0.5 s and the new one is on at 1.5 s) and goes back to "Idle" at its end. The lifter's "ready"
// trigger takes it to "Ready" from anywhere.
std::shared_ptr<AnimatorController> CrewController() {
    auto idle = std::make_shared<AnimationClip>("idle", 1.0f, true);
    auto change = std::make_shared<AnimationClip>("change", 2.0f);
    change->AddEvent(1.5f, "TyreAttach").AddEvent(0.5f, "TyreDetach");
    auto c = std::make_shared<AnimatorController>("crew");
    c->AddBool("play");
    c->AddTrigger("ready");
    c->AddState("Idle", idle);
    c->AddState("Change", change);
    c->AddState("Ready", std::make_shared<AnimationClip>("ready", 0.5f, true));
    c->AddTransition("Idle", "Change").WhenBool("play", true);
    c->AddTransition("Change", "Idle").AtExitTime(1.0f);
    c->AddAnyStateTransition("Ready").WhenTrigger("ready");
    c->AddTransition("Ready", "Change").WhenBool("play", true);
    EXPECT_TRUE(c->Validate().empty());
    return c;
}

class AnimatorTest : public ::testing::Test {
protected:
    testsupport::EventLog log;
    Scene scene;
    GameObject& figure = scene.CreateGameObject("crew");
    Animator& anim = figure.AddComponent<Animator>(CrewController());
    EventProbe& probe = [this]() -> EventProbe& {
        auto& p = figure.AddComponent<EventProbe>();
        p.log = &log;
        return p;
    }();

    // Steps until `done` or `cap` frames; returns the frames stepped.
    int StepUntil(const std::function<bool()>& done, int cap = 1000) {
        int n = 0;
        while (!done() && n < cap) {
            scene.Step(kDt);
            ++n;
        }
        return n;
    }
};

}  // namespace

TEST_F(AnimatorTest, EventsFireAtTheirAuthoredMomentsScaledBySpeed) {
    scene.Step(kDt);
    EXPECT_TRUE(anim.IsInState("Idle"));
    anim.SetSpeed(2.0f);
    anim.SetBool("play", true);
    uint64_t start = Time::FrameCount();  // the frame that takes the transition
    scene.Step(kDt);
    EXPECT_TRUE(anim.IsInState("Change"));
    anim.SetBool("play", false);
    scene.StepFrames(60);
    // At twice the speed: 0.25 s and 0.75 s into the state, counted from its first frame.
    EXPECT_EQ(log.events, (std::vector<std::string>{"TyreDetach@" + std::to_string(start + 14),
                                                     "TyreAttach@" + std::to_string(start + 44)}));
    EXPECT_TRUE(anim.IsInState("Idle"));  // back at the end of the clip, at 1 s
}

TEST_F(AnimatorTest, ATriggerIsUsedUpByTheTransitionThatTestsIt) {
    scene.Step(kDt);
    anim.SetTrigger("ready");
    EXPECT_TRUE(anim.IsTriggerSet("ready"));
    scene.Step(kDt);
    EXPECT_TRUE(anim.IsInState("Ready"));
    EXPECT_FALSE(anim.IsTriggerSet("ready"));
    scene.StepFrames(60);  // an any-state transition does not restart its own state
    EXPECT_TRUE(anim.IsInState("Ready"));
    EXPECT_GT(anim.StateTime(), 0.9f);

    // Set where nothing tests it, it waits: the next state that can use it does.
    anim.SetBool("play", true);
    scene.Step(kDt);
    EXPECT_TRUE(anim.IsInState("Change"));
    anim.SetBool("play", false);
    anim.SetTrigger("ready");
    scene.Step(kDt);
    EXPECT_TRUE(anim.IsInState("Ready"));
}

TEST_F(AnimatorTest, AClipThatDoesNotLoopHoldsItsEndAndALoopFiresEveryRound) {
    auto spin = std::make_shared<AnimationClip>("spin", 0.5f, true);
    spin->AddEvent(0.0f, "Start").AddEvent(0.25f, "Half");
    auto hold = std::make_shared<AnimationClip>("hold", 0.5f);
    hold->AddEvent(0.5f, "End");
    auto c = std::make_shared<AnimatorController>("c");
    c->AddState("Spin", spin);
    c->AddState("Hold", hold);
    anim.SetController(c);

    scene.Step(kDt);  // the state starts: its event at 0 fires at once
    ASSERT_EQ(log.events.size(), 1u);
    scene.StepFrames(58);  // just short of a second: two rounds
    std::vector<std::string> names;
    for (auto& e : log.events) names.push_back(e.substr(0, e.find('@')));
    EXPECT_EQ(names, (std::vector<std::string>{"Start", "Half", "Start", "Half"}));

    // One long frame across several rounds fires each round's events in order.
    log.events.clear();
    anim.Step(1.0f);
    EXPECT_EQ(log.events.size(), 4u);

    log.events.clear();
    anim.Play("Hold");
    anim.Step(0.4f);
    anim.Step(0.4f);
    anim.Step(5.0f);
    EXPECT_EQ(log.events.size(), 1u);  // the end, once
    EXPECT_GT(anim.NormalizedTime(), 1.0f);
}

TEST_F(AnimatorTest, SpeedZeroAndDisablingHoldAndReEnablingStartsOver) {
    scene.Step(kDt);
    anim.SetBool("play", true);
    scene.StepFrames(10);
    ASSERT_TRUE(anim.IsInState("Change"));
    anim.SetSpeed(0.0f);
    float t = anim.StateTime();
    scene.StepFrames(100);
    EXPECT_EQ(anim.StateTime(), t);
    EXPECT_TRUE(log.events.empty());

    anim.SetSpeed(1.0f);
    anim.SetEnabled(false);
    scene.StepFrames(100);
    EXPECT_EQ(anim.StateTime(), t);
    anim.SetEnabled(true);  // back in the default state; "play" is still set, so on to Change
    EXPECT_TRUE(anim.IsInState("Idle"));
    EXPECT_TRUE(anim.GetBool("play"));
    scene.Step(kDt);
    EXPECT_TRUE(anim.IsInState("Change"));
    EXPECT_NEAR(anim.StateTime(), kDt, 1e-6f);
}

TEST_F(AnimatorTest, HandlersByNameAndFaultsLoggedOnce) {
    std::vector<std::string> seen;
    auto sub = anim.OnEvent("TyreDetach", [&](const AnimationEvent& e) { seen.push_back(e.function); });
    probe.SetEnabled(false);  // so TyreAttach reaches nobody

    LogCapture capture;
    anim.SetBool("plya", true);
    anim.SetBool("plya", true);
    anim.SetTrigger("play");  // a flag, not a trigger
    for (int change = 0; change < 2; ++change) {  // a second change: no second report
        anim.SetBool("play", true);
        scene.Step(kDt);
        anim.SetBool("play", false);
        scene.StepFrames(150);
    }

    EXPECT_EQ(seen, (std::vector<std::string>{"TyreDetach", "TyreDetach"}));
    EXPECT_EQ(capture.Count("\"plya\": there is no such parameter"), 1);
    EXPECT_EQ(capture.Count("SetTrigger \"play\": the parameter is of another type"), 1);
    EXPECT_EQ(capture.Count("event \"TyreAttach\" of clip \"change\" has no receiver"), 1);
    EXPECT_EQ(capture.Errors().size(), 3u);
}

TEST_F(AnimatorTest, AHandlerThatChangesTheAnimatorDropsTheRestOfTheFrame) {
    scene.Step(kDt);
    anim.SetBool("play", true);
    scene.Step(kDt);
    probe.also = [&](const AnimationEvent&) { anim.Play("Idle"); };
    anim.Step(1.6f);  // both events fall in this step: the first handler sends it back to Idle
    EXPECT_EQ(log.events.size(), 1u);
    EXPECT_TRUE(anim.IsInState("Idle"));

    // A handler that destroys the whole object.
    anim.Play("Change");
    probe.also = [&](const AnimationEvent&) { scene.DestroyImmediate(&figure); };
    log.events.clear();
    anim.Step(1.6f);
    EXPECT_EQ(log.events.size(), 1u);
    scene.StepFrames(2);
}

TEST_F(AnimatorTest, ClipsAnimatePropertiesOfTheObjectAndItsChildren) {
    auto& wheel = scene.CreateGameObject("wheel", &figure);
    float alpha = -1.0f;
    auto pop = std::make_shared<AnimationClip>("pop", 1.0f);
    pop->AnimateLocalScale("", Curve::Linear(0, 0, 1, 2), Curve::Linear(0, 0, 1, 2), Curve::Constant(0, 1, 1));
    pop->AnimateLocalPosition("wheel", Curve::Linear(0, 0, 0.5f, 10), Curve(), Curve());
    pop->AnimateFloat("", Curve::Linear(0, 0, 1, 1), [&](GameObject&, float v) { alpha = v; });
    pop->AnimateLocalPosition("missing/child", Curve(), Curve(), Curve());
    auto c = std::make_shared<AnimatorController>("popup");
    c->AddState("Pop", pop);

    LogCapture capture;
    anim.SetController(c);
    anim.Step(0.25f);
    EXPECT_NEAR(figure.transform().LocalScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(figure.transform().LocalScale().z, 1.0f, 1e-4f);
    EXPECT_NEAR(wheel.transform().LocalPosition().x, 5.0f, 1e-4f);
    EXPECT_NEAR(alpha, 0.25f, 1e-4f);
    anim.Step(5.0f);  // holds the last frame
    EXPECT_NEAR(figure.transform().LocalScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(wheel.transform().LocalPosition().x, 10.0f, 1e-4f);
    EXPECT_EQ(capture.Count("animates \"missing/child\", which is not under it"), 1);
}

TEST_F(AnimatorTest, ACrossFadeBlendsTheSharedPropertiesOfBothClips) {
    auto left = std::make_shared<AnimationClip>("left", 1.0f, true);
    left->AnimateLocalPosition("", Curve::Constant(0, 1, -10), Curve(), Curve());
    auto right = std::make_shared<AnimationClip>("right", 1.0f, true);
    right->AnimateLocalPosition("", Curve::Constant(0, 1, 10), Curve(), Curve());
    auto c = std::make_shared<AnimatorController>("sway");
    c->AddTrigger("go");
    c->AddState("Left", left);
    c->AddState("Right", right);
    c->AddTransition("Left", "Right").WhenTrigger("go").WithDuration(0.5f);
    anim.SetController(c);
    anim.Step(0.1f);
    EXPECT_NEAR(figure.transform().LocalPosition().x, -10.0f, 1e-4f);
    anim.SetTrigger("go");
    anim.Step(0.25f);
    EXPECT_TRUE(anim.IsInTransition());
    EXPECT_EQ(anim.PreviousStateName(), "Left");
    EXPECT_NEAR(figure.transform().LocalPosition().x, 0.0f, 1e-4f);
    anim.Step(0.25f);
    EXPECT_FALSE(anim.IsInTransition());
    EXPECT_NEAR(figure.transform().LocalPosition().x, 10.0f, 1e-4f);
}

TEST(AnimatorController, ValidateNamesEveryFault) {
    AnimatorController c("bad");
    EXPECT_EQ(c.Validate(), (std::vector<std::string>{"bad: no states"}));
    c.AddTrigger("go");
    c.AddState("A", nullptr);
    c.AddState("B", nullptr);
    c.AddTransition("A", "B");
    c.AddTransition("B", "A").WhenBool("missing", true);
    c.AddTransition("A", "B").WhenBool("go", false);
    auto faults = c.Validate();
    ASSERT_EQ(faults.size(), 3u);
    EXPECT_EQ(faults[0], "bad: transition from \"A\" to \"B\": has neither a condition nor an exit time, so it would fire every frame");
    EXPECT_EQ(faults[1], "bad: transition from \"B\" to \"A\": tests \"missing\", which is not a parameter");
    EXPECT_EQ(faults[2], "bad: transition from \"A\" to \"B\": tests trigger \"go\" for false, which never holds");
}
