/*
 * Checks what a scene promises over its frames: the order of callbacks, the lifetime of objects,
 * game time, poses, input and random numbers. In the callback tests, probes write to an event log,
 * the scene is stepped and the whole log is compared, so an extra call fails as surely as a
 * missing one. On an active object Awake and OnEnable run as the component is added, while Start
 * waits for the next step. Destroy takes effect only at the end of a frame, so tests that use it
 * step the scene before they look for the result.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/Timers.h"
#include "engine/tween/Tween.h"
#include "support/Recorder.h"

using namespace engine;
using testsupport::EventLog;

namespace {

// Logs every callback with the object's name.
class Probe : public Component {
public:
    // May stay null: a probe without a log runs silently, as in the tests that need only onUpdate.
    EventLog* log = nullptr;
    std::string tag;
    // Runs after Update has been logged and lets a test disable or destroy things in the middle of
    // a frame.
    std::function<void(Probe&)> onUpdate;

protected:
    void Awake() override { Add("Awake"); }
    void OnEnable() override { Add("OnEnable"); }
    void OnDisable() override { Add("OnDisable"); }
    void Start() override { Add("Start"); }
    void Update() override {
        Add("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    void Add(const char* what) {
        if (log) log->Add(tag + ":" + what);
    }
};

// The log is attached after AddComponent, so an Awake and OnEnable that run at once go unrecorded.
// They show up in the log only where they are held back, on an inactive object or inside a
// template's builder.
Probe& AddProbe(GameObject& g, EventLog& log, std::string tag) {
    auto& p = g.AddComponent<Probe>();
    p.log = &log;
    p.tag = std::move(tag);
    return p;
}

}  // namespace

// The order of one frame is a contract other code relies on: pin it.
TEST(Frame, RunsItsStepsInTheDocumentedOrder) {
    EventLog log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto& g = scene.CreateGameObject("a");
    AddProbe(g, log, "a");
    log.events.clear();  // Awake/OnEnable ran at AddComponent

    auto nextFrame = NextFrame([&] { log.Add("next-frame"); });
    // A delay of zero is due in the very next step, which puts the timer in the frame under test.
    auto timer = Timer(0.0, [&] { log.Add("timer"); });
    float value = 0.0f;
    Tweens::To([&] { return value; }, [&](const float& v) { value = v; log.Add("tween"); }, 1.0f, 10.0f);
    auto every = EveryUpdate([&] { log.Add("every-update"); }, 1);
    auto late = EveryLateUpdate(
        [&] {
            log.Add("every-late-update");
            // Destroying here shows that the teardown waits for the rest of the frame: the routine
            // still runs before OnDisable and OnDestroy.
            scene.Destroy(g);
        },
        1);
    auto routine = StartRoutine([&] {
        log.Add("routine");
        return true;
    });
    log.events.clear();  // the routine's first step ran at once

    scene.Step(1.0f / 60.0f);
    std::vector<std::string> expected = {
        "next-frame",  "a:Start",          "a:Update",      "timer",   "tween", "every-update",
        "a:LateUpdate", "every-late-update", "routine", "a:OnDisable", "a:OnDestroy",
    };
    EXPECT_EQ(log.events, expected);
}

TEST(Scene, TemplateAwakesComponentsAfterTheBuilderHasSetTheirFields) {
    EventLog log;  // outlives the scene, whose teardown still logs
    Scene scene;
    struct Authored : Component {
        int speed = 0;
        // Starts at -1 to tell an Awake that never ran from one that ran too early and saw 0.
        int seenAtAwake = -1;
        void Awake() override { seenAtAwake = speed; }
    };
    Template t{"car", [&](Scene& s) -> GameObject& {
                   auto& root = s.CreateGameObject("car");
                   auto& a = root.AddComponent<Authored>();
                   a.speed = 42;  // an authored field, set after AddComponent
                   auto& child = s.CreateGameObject("wheel", &root);
                   AddProbe(child, log, "wheel");
                   EXPECT_TRUE(log.events.empty()) << "no callback may run inside the builder";
                   return root;
               }};
    auto& car = scene.Instantiate(t);
    EXPECT_EQ(car.GetComponent<Authored>()->seenAtAwake, 42);
    // No Start yet, since no step has run. The builder had already attached the log, so this Awake
    // is recorded.
    EXPECT_EQ(log.events, (std::vector<std::string>{"wheel:Awake", "wheel:OnEnable"}));
}

TEST(Scene, InactiveObjectsWaitForTheirAwakeAndStartUntilActivated) {
    EventLog log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto& parent = scene.CreateGameObject("parent");
    auto& child = scene.CreateGameObject("child", &parent);
    // Must come before the probe is added, or its Awake would run at once.
    parent.SetActive(false);
    AddProbe(child, log, "c");
    scene.StepFrames(2);
    EXPECT_TRUE(log.events.empty());
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag stays on; only the parent keeps it from being active.
    EXPECT_TRUE(child.ActiveSelf());

    parent.SetActive(true);
    scene.Step(0.1f);
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"}));

    log.events.clear();
    parent.SetActive(false);
    scene.Step(0.1f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"c:OnDisable"}));
}

// The frame calls only the components that have something to do, but always in creation order: one
// that starts late takes its place among the others, one disabled or destroyed by an earlier one's
// Update is skipped in that same frame, and one enabled again keeps its place.
TEST(Frame, UpdatesFollowCreationOrderWhateverOrderTheComponentsStartedIn) {
    EventLog log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto& a = scene.CreateGameObject("a");
    auto& b = scene.CreateGameObject("b");
    auto& c = scene.CreateGameObject("c");
    b.SetActive(false);
    auto& pa = AddProbe(a, log, "a");
    AddProbe(b, log, "b");
    auto& pc = AddProbe(c, log, "c");
    c.AddComponent<Component>();  // nothing to do each frame
    scene.Step(0.1f);
    log.events.clear();

    b.SetActive(true);
    scene.Step(0.1f);
    // Start of the late object runs before any Update, yet its Update falls between those of a and
    // c.
    EXPECT_EQ(log.events, (std::vector<std::string>{"b:Awake", "b:OnEnable", "b:Start", "a:Update", "b:Update",
                                                    "c:Update", "a:LateUpdate", "b:LateUpdate", "c:LateUpdate"}));

    log.events.clear();
    pa.onUpdate = [&](Probe&) {
        pc.SetEnabled(false);
        scene.Destroy(b);
    };
    scene.Step(0.1f);
    // Disabling c calls OnDisable at once, while b is skipped at once but torn down only at the
    // end of the frame.
    EXPECT_EQ(log.events, (std::vector<std::string>{"a:Update", "c:OnDisable", "a:LateUpdate", "b:OnDisable",
                                                    "b:OnDestroy"}));

    log.events.clear();
    // Must be cleared before the next step, because the callback would reach for b, which no
    // longer exists.
    pa.onUpdate = nullptr;
    pc.SetEnabled(true);
    scene.Step(0.1f);
    // No second Start for c: enabling it again brings only OnEnable.
    EXPECT_EQ(log.events, (std::vector<std::string>{"c:OnEnable", "a:Update", "c:Update", "a:LateUpdate",
                                                    "c:LateUpdate"}));
}

TEST(Scene, DisabledComponentIsNotUpdatedButItsObjectIsFound) {
    EventLog log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto& g = scene.CreateGameObject("g");
    auto& p = AddProbe(g, log, "p");
    p.SetEnabled(false);
    scene.Step(0.1f);
    EXPECT_EQ(log.events, (std::vector<std::string>{"p:OnDisable"}));
    // A disabled component is still found; only an inactive object hides its components.
    EXPECT_EQ(scene.FindObjectsOfType<Probe>().size(), 1u);
}

TEST(Scene, FindsComponentsInCreationOrderAndSkipsInactiveUnlessAsked) {
    EventLog log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto& a = scene.CreateGameObject("a");
    auto& b = scene.CreateGameObject("b");
    auto& c = scene.CreateGameObject("c", &b);
    auto& pa = AddProbe(a, log, "a");
    auto& pc = AddProbe(c, log, "c");
    auto& pb = AddProbe(b, log, "b");
    // The probes were added in the order a, c, b, so the result follows the creation of the
    // objects, not of the components.
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(), (std::vector<Probe*>{&pa, &pb, &pc}));
    b.SetActive(false);
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(), (std::vector<Probe*>{&pa}));
    EXPECT_EQ(scene.FindObjectsOfType<Probe>(true), (std::vector<Probe*>{&pa, &pb, &pc}));
    // A path lookup does not see inactive objects, and c is inactive through its parent.
    EXPECT_EQ(scene.Find("b/c"), nullptr);
    b.SetActive(true);
    EXPECT_EQ(scene.Find("b/c"), &c);
}

TEST(Liveness, DestroyedObjectsAndTheirChildrenReadAsEmptyAfterTheFrame) {
    Scene scene;
    auto& root = scene.CreateGameObject("root");
    auto& child = scene.CreateGameObject("child", &root);
    auto& t = child.AddComponent<Probe>();
    // Handles to the root, its child, a component and a transform: destroying the root must empty
    // all four.
    Ptr<GameObject> pr = &root, pc = &child;
    Ptr<Probe> pt = &t;
    Ptr<Transform> ptr = &child.transform();

    scene.Destroy(root);
    EXPECT_TRUE(pr) << "destroy takes effect at the end of the frame";
    EXPECT_TRUE(root.IsDestroying());
    scene.Step(0.1f);
    // From here on the plain references to root and child dangle; only the handles may be used.
    EXPECT_FALSE(pr);
    EXPECT_FALSE(pc);
    EXPECT_FALSE(pt);
    EXPECT_TRUE(ptr == nullptr);
    EXPECT_EQ(pt.get(), nullptr);
    EXPECT_TRUE(scene.Objects().empty());
}

TEST(Liveness, DestroyingAComponentLeavesItsObject) {
    Scene scene;
    auto& g = scene.CreateGameObject("g");
    auto& p = g.AddComponent<Probe>();
    Ptr<Probe> handle = &p;
    scene.Destroy(p);
    EXPECT_EQ(g.GetComponent<Probe>(), nullptr) << "a component being destroyed is no longer found";
    scene.Step(0.1f);
    EXPECT_FALSE(handle);
    EXPECT_EQ(g.Components().size(), 1u);  // only the transform
}

TEST(Liveness, DestroyFromInsideOwnCallbackEndsItsSubscriptionsTimersAndTweens) {
    Scene scene;
    auto& g = scene.CreateGameObject("g");
    int timerFired = 0, everyFired = 0;
    float tweened = 0.0f;
    Timer(0.5, [&] { ++timerFired; }).AddTo(g);
    EveryUpdate([&] { ++everyFired; }).AddTo(g);
    Tweens::To([&] { return tweened; }, [&](const float& v) { tweened = v; }, 1.0f, 1.0f).SetTarget(g);
    int updates = 0;
    auto& p = g.AddComponent<Probe>();
    p.onUpdate = [&](Probe& self) {
        // The third update comes at 0.3 s, before the timer is due at 0.5 s and while the tween is
        // still running.
        if (++updates == 3) scene.Destroy(self.gameObject());  // from its own Update
    };
    scene.StepFrames(3, 0.1f);
    float atDestroy = tweened;
    int everyAtDestroy = everyFired;
    // Two more seconds, enough for the timer to fire and the tween to finish if either had
    // survived.
    scene.StepFrames(20, 0.1f);
    EXPECT_EQ(timerFired, 0);
    EXPECT_EQ(everyFired, everyAtDestroy);
    EXPECT_FLOAT_EQ(tweened, atDestroy);
    // Nothing may stay registered, not even something that no longer calls back.
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
    EXPECT_EQ(scene.System<TimerSystem>().ActiveCount(), 0u);
}

TEST(Time, ScaleZeroFreezesTimersTweensAndRoutinesButNotUpdates) {
    EventLog log;  // outlives the scene, whose teardown still logs
    Scene scene;
    auto& g = scene.CreateGameObject("g");
    int updates = 0;
    auto& p = AddProbe(g, log, "p");
    p.onUpdate = [&](Probe&) { ++updates; };
    int fired = 0;
    auto timer = Timer(0.5, [&] { ++fired; });
    float v = 0.0f;
    Tweens::To([&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear);
    float routineTime = 0.0f;
    auto routine = StartRoutine([&] {
        routineTime += Time::DeltaTime();
        return true;
    });
    scene.StepFrames(6, 0.05f);  // 0.3 s
    float frozenAt = v;
    Time::SetTimeScale(0.0f);
    scene.StepFrames(60, 0.05f);  // 3 s of frozen frames
    EXPECT_EQ(fired, 0);
    EXPECT_FLOAT_EQ(v, frozenAt);
    // A sum of delta times, so it holds at 0.3 whether a frozen frame skips the routine or runs it
    // with zero.
    EXPECT_NEAR(routineTime, 0.3f, 1e-5);
    // Six running and sixty frozen frames: Update is called in all of them.
    EXPECT_EQ(updates, 66);
    EXPECT_NEAR(Time::UnscaledNow(), 3.3, 1e-6);
    Time::SetTimeScale(1.0f);
    // Game time goes from 0.3 s to 0.6 s and passes the timer's 0.5 s.
    scene.StepFrames(6, 0.05f);
    EXPECT_EQ(fired, 1);
}

TEST(Transform, WorldPoseFollowsParentsAndLookAtUsesUp) {
    Scene scene;
    auto& parent = scene.CreateGameObject("parent");
    auto& child = scene.CreateGameObject("child", &parent);
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetRotation(AngleAxis(90.0f, {0, 1, 0}));  // forward turns to +X
    child.transform().SetLocalPosition({0, 0, 2});                 // two units ahead of the parent
    Vec3 p = child.transform().Position();
    // The child's offset of 2 along the parent's forward axis becomes 2 along X: 10 + 2 = 12.
    EXPECT_NEAR(p.x, 12.0f, 1e-5);
    EXPECT_NEAR(p.z, 0.0f, 1e-5);
    EXPECT_NEAR(child.transform().Forward().x, 1.0f, 1e-5);
    EXPECT_NEAR(child.transform().Right().z, -1.0f, 1e-5);

    // Sets the world position, so the child's local position has to make up for the moved and
    // turned parent.
    child.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(glm::length(child.transform().Position()), 0.0f, 1e-5);

    auto& eye = scene.CreateGameObject("eye");
    eye.transform().SetPosition({0, 5, -5});
    eye.transform().LookAt({0, 0, 0});
    Vec3 f = eye.transform().Forward();
    // From (0, 5, -5) to the origin the direction is (0, -5, 5), whose parts are 0.707 in size
    // once normalised.
    EXPECT_NEAR(f.y, -std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(f.z, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(eye.transform().Right().x, 1.0f, 1e-5);
    EXPECT_GT(eye.transform().Up().y, 0.0f);

    // Re-parenting keeps the world pose.
    child.transform().SetPosition({3, 1, 4});
    // Without the parent's pose the local position must be rewritten to hold the child at (3, 1,
    // 4).
    child.SetParent(nullptr);
    Vec3 w = child.transform().Position();
    EXPECT_NEAR(w.x, 3.0f, 1e-5);
    EXPECT_NEAR(w.z, 4.0f, 1e-5);
}

TEST(Input, KeysAndPointerAreSeenForExactlyOneFrame) {
    Scene scene;
    int mDown = 0, released = 0;
    auto& g = scene.CreateGameObject("g");
    auto& p = g.AddComponent<Probe>();
    p.onUpdate = [&](Probe&) {
        if (Input::GetKeyDown("m")) ++mDown;
        if (Input::GetMouseButtonUp(0)) ++released;
    };
    scene.input().KeyDown("m");
    scene.Step(0.1f);
    scene.Step(0.1f);  // still held: not "down" again
    scene.input().KeyUp("m");
    // Released and pressed again between two steps: this counts as a new press, hence two in all.
    scene.input().KeyDown("m");
    scene.Step(0.1f);
    EXPECT_EQ(mDown, 2);

    // The touch acts as mouse button 0, and its last position, (110, 200), becomes the mouse
    // position.
    scene.input().TouchBegin(7, {100, 200});
    scene.input().TouchEnd(7, {110, 200});  // a quick tap inside one frame
    scene.Step(0.1f);
    EXPECT_EQ(released, 1);
    EXPECT_EQ(Input::MousePosition(), Vec2(110, 200));
    EXPECT_EQ(Input::TouchCount(), 1) << "an ended touch is listed in the frame it ended";
    scene.Step(0.1f);
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST(Random, FixedSeedRepeatsAndRangesHoldTheirBounds) {
    // The generator's state is static, so seeding it again with the same number must replay the
    // sequence.
    Random::InitState(99);
    std::vector<float> a;
    for (int i = 0; i < 5; ++i) a.push_back(Random::Value());
    Random::InitState(99);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Value(), a[size_t(i)]);
    for (int i = 0; i < 10000; ++i) {
        float f = Random::Range(0.75f, 1.25f);
        ASSERT_GE(f, 0.75f);
        // A float range may return its upper bound; the whole-number range below never does.
        ASSERT_LE(f, 1.25f);
        int n = Random::Range(0, 10);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 10);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
}
