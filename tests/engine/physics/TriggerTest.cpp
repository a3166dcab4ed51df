#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tween.h"
#include "support/Recorder.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Writes "<own object>:<other object>" for every trigger entry it is told of.
class TriggerProbe : public Component {
public:
    testsupport::EventLog* log = nullptr;
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        log->Add(gameObject().Name() + ":" + other.gameObject().Name());
        if (onEnter) onEnter(other);
    }
};

class TriggerTest : public ::testing::Test {
protected:
    testsupport::EventLog log;
    Scene scene;

    GameObject& Object(const char* name, Vec3 pos) {
        auto& g = scene.CreateGameObject(name);
        g.transform().SetPosition(pos);
        auto& probe = g.AddComponent<TriggerProbe>();
        probe.log = &log;
        return g;
    }
    // A 2 x 1 x 4 car body and a 1 x 4 x 1 trigger gate 10 units ahead of it.
    GameObject& Car(Vec3 pos = Vec3(0.0f)) {
        auto& car = Object("car", pos);
        car.AddComponent<BoxCollider>(Vec3(2, 1, 4));
        return car;
    }
    GameObject& Gate(const char* name = "gate", Vec3 pos = Vec3(0, 0, 10)) {
        auto& gate = Object(name, pos);
        gate.AddComponent<BoxCollider>(Vec3(1, 4, 1)).SetIsTrigger(true);
        return gate;
    }
    void Drive(GameObject& car, float speed, int frames) {
        for (int i = 0; i < frames; ++i) {
            car.transform().Translate(Vec3(0, 0, speed * kDt));
            scene.Step(kDt);
        }
    }
};

}  // namespace

TEST_F(TriggerTest, EntryIsReportedOncePerEntryToBothObjects) {
    auto& car = Car();
    Gate();
    scene.Step(kDt);
    EXPECT_TRUE(log.events.empty());

    Drive(car, 30.0f, 60);  // through the gate and out the other side
    EXPECT_EQ(log.events, (std::vector<std::string>{"car:gate", "gate:car"}));

    // Back through it: a second entry.
    log.events.clear();
    Drive(car, -30.0f, 60);
    EXPECT_EQ(log.events, (std::vector<std::string>{"car:gate", "gate:car"}));
}

TEST_F(TriggerTest, EveryEnabledComponentOfBothObjectsIsCalled) {
    auto& car = Car(Vec3(0, 0, 10));
    auto& second = car.AddComponent<TriggerProbe>();
    second.log = &log;
    auto& off = car.AddComponent<TriggerProbe>();
    off.log = &log;
    off.SetEnabled(false);
    Gate();
    scene.Step(kDt);
    EXPECT_EQ(log.events, (std::vector<std::string>{"car:gate", "car:gate", "gate:car"}));
}

TEST_F(TriggerTest, ColliderThatJoinsInsideATriggerEntersAtTheNextCheck) {
    Gate();
    auto& car = Car(Vec3(0, 0, 10));
    auto* body = car.GetComponent<BoxCollider>();
    scene.Step(kDt);
    EXPECT_EQ(log.events.size(), 2u);

    // Leaving the world while inside ends the overlap; coming back is a new entry.
    body->SetEnabled(false);
    scene.Step(kDt);
    body->SetEnabled(true);
    scene.Step(kDt);
    EXPECT_EQ(log.events.size(), 4u);
    scene.StepFrames(10);
    EXPECT_EQ(log.events.size(), 4u);
}

TEST_F(TriggerTest, MovesByTweensAndByParentsInTheSameFrameAreSeen) {
    Gate();
    auto& holder = scene.CreateGameObject("holder");
    auto& car = Car();
    car.SetParent(&holder);
    Tweens::Move(holder.transform(), Vec3(0, 0, 10), 0.5f).SetEase(Ease::Linear);
    // The car's nose (2 ahead of the holder) meets the gate's near face (9.5) once the holder is at
    // 7.5: the entry must come in the very frame that the tween gets it there.
    float before = 0.0f;
    for (int frame = 0; frame < 60 && log.events.empty(); ++frame) {
        before = holder.transform().Position().z;
        scene.Step(kDt);
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"car:gate", "gate:car"}));
    EXPECT_LT(before, 7.5f);
    EXPECT_GE(holder.transform().Position().z, 7.5f);
}

TEST_F(TriggerTest, PairsThatNeverMeetAreNotReported) {
    auto& car = Car(Vec3(0, 0, 10));
    car.AddComponent<SphereCollider>(0.5f).SetIsTrigger(true);  // inside its own body: same object
    auto& wall = Object("wall", Vec3(1.2f, 0, 10));               // overlaps the body, not the sphere
    wall.AddComponent<BoxCollider>();
    scene.StepFrames(3);
    EXPECT_TRUE(log.events.empty());
}

TEST_F(TriggerTest, TwoTriggersMeetOnce) {
    Gate("first", Vec3(0, 0, 10));
    Gate("second", Vec3(0.5f, 0, 10));
    scene.StepFrames(3);
    EXPECT_EQ(log.events, (std::vector<std::string>{"second:first", "first:second"}));
}

TEST_F(TriggerTest, SphereCollidersEnterBoxTriggersAtTheirSurface) {
    auto& ball = Object("ball", Vec3(0, 0, 8.0f));
    ball.AddComponent<SphereCollider>(1.0f);
    Gate();  // its near face at z 9.5
    scene.Step(kDt);
    EXPECT_TRUE(log.events.empty());
    ball.transform().SetPosition(Vec3(0, 0, 8.6f));
    scene.Step(kDt);
    EXPECT_EQ(log.events.size(), 2u);
}

// A handler that destroys or disables a collider must not see later entries of that collider in the
// same check, and nothing may touch freed memory.
TEST_F(TriggerTest, EntriesOfACollidersRemovedByAnEarlierHandlerAreDropped) {
    auto& car = Car(Vec3(0, 0, 10));
    Gate("first", Vec3(0, 0, 9));
    Gate("second", Vec3(0, 0, 11));
    car.GetComponent<TriggerProbe>()->onEnter = [&](Collider&) { scene.DestroyImmediate(&car); };
    scene.Step(kDt);
    EXPECT_EQ(log.events, (std::vector<std::string>{"car:first"}));
    EXPECT_EQ(scene.System<PhysicsWorld>().OverlapCount(), 0u);

    log.events.clear();
    auto& other = Car(Vec3(0, 0, 10));
    auto* body = other.GetComponent<BoxCollider>();
    other.GetComponent<TriggerProbe>()->onEnter = [&](Collider&) { body->SetEnabled(false); };
    scene.Step(kDt);
    EXPECT_EQ(log.events, (std::vector<std::string>{"car:first"}));
}

TEST_F(TriggerTest, ReportsWhoEnteredByTag) {
    auto& car = Car();
    auto& gate = Gate();
    gate.SetTag("PitEntry");
    std::string seenTag;
    car.GetComponent<TriggerProbe>()->onEnter = [&](Collider& other) { seenTag = other.gameObject().Tag(); };
    car.transform().SetPosition(Vec3(0, 0, 10));
    scene.Step(kDt);
    EXPECT_EQ(seenTag, "PitEntry");
}

namespace {
int Entries(const testsupport::EventLog& log, const std::string& what) {
    return int(std::count(log.events.begin(), log.events.end(), what));
}
}  // namespace

// A pair's memory of overlapping survives a third collider leaving the world, and a collider turned
// into a trigger and back: each pair enters again once it has parted.
TEST_F(TriggerTest, PairsPartAndMeetAgainAfterOthersLeaveOrChangeKind) {
    GameObject& car = Car(Vec3(0, 0, 10));
    GameObject& gate = Gate();
    GameObject& other = Object("other", Vec3(0.5f, 0, 10));
    other.AddComponent<BoxCollider>(Vec3(1, 1, 1));
    scene.Step(kDt);
    EXPECT_EQ(Entries(log, "car:gate"), 1);
    EXPECT_EQ(Entries(log, "other:gate"), 1);
    EXPECT_EQ(PhysicsWorld::Of(scene).OverlapCount(), 2u);

    scene.Destroy(other);
    scene.Step(kDt);
    EXPECT_EQ(PhysicsWorld::Of(scene).OverlapCount(), 1u);
    // Still inside: no second entry; out and back in: a new one.
    Drive(car, 0.0f, 3);
    EXPECT_EQ(Entries(log, "car:gate"), 1);
    car.transform().SetPosition(Vec3(0, 0, 30));
    scene.Step(kDt);
    EXPECT_EQ(PhysicsWorld::Of(scene).OverlapCount(), 0u);
    car.transform().SetPosition(Vec3(0, 0, 10));
    scene.Step(kDt);
    EXPECT_EQ(Entries(log, "car:gate"), 2);

    // The gate stops being a trigger while the car is in it, and becomes one again.
    gate.GetComponent<BoxCollider>()->SetIsTrigger(false);
    scene.Step(kDt);
    EXPECT_EQ(PhysicsWorld::Of(scene).OverlapCount(), 0u);
    gate.GetComponent<BoxCollider>()->SetIsTrigger(true);
    scene.Step(kDt);
    EXPECT_EQ(Entries(log, "car:gate"), 3) << "met afresh under the trigger rule";
    car.transform().SetPosition(Vec3(0, 0, 30));
    scene.Step(kDt);
    car.transform().SetPosition(Vec3(0, 0, 10));
    scene.Step(kDt);
    EXPECT_EQ(Entries(log, "car:gate"), 4);
}
