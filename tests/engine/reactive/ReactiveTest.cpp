/*
 * Checks the ways code can be called back: when a value changes, when a message of some type is
 * published, when a timer falls due and at points of the frame. Each registration returns a
 * Subscription that keeps the callback going, and dropping or disposing it ends the calls. That is
 * why tests hold subscriptions in locals they never read again. Timers and frame streams are given
 * no scene, yet stepping the Scene is what runs them, so each of those tests makes its scene
 * first. Much of the checking concerns callbacks that add, end or destroy things while a
 * notification is still running.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/reactive/FrameStreams.h"
#include "engine/reactive/MessageBroker.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subject.h"
#include "engine/reactive/Timers.h"
#include "support/Recorder.h"

using namespace engine;
using testsupport::Recorder;

TEST(ReactiveProperty, NotifiesChangesInSubscriptionOrderAndCallsNewSubscribersAtOnce) {
    // The first two entries come from subscribing itself, which calls back with the current 1200.
    // After that 1300 reaches both in order, and 1400 only b.
    ReactiveProperty<int> money(1200);
    std::vector<std::string> calls;
    auto a = money.Subscribe([&](const int& v) { calls.push_back("a" + std::to_string(v)); });
    auto b = money.Subscribe([&](const int& v) { calls.push_back("b" + std::to_string(v)); });
    money.SetValue(1200);  // equal: nothing
    money.SetValue(1300);
    a.Dispose();
    money.SetValue(1400);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1200", "b1200", "a1300", "b1300", "b1400"}));
}

TEST(ReactiveProperty, SubscriberAddedDuringANotificationIsCalledOnceWithTheNewValue) {
    ReactiveProperty<int> p(0);
    Recorder<int> late;
    Subscription lateSub;
    auto first = p.Subscribe([&](const int& v) {
        // Subscribing calls this handler with 0 first, which the test for 1 skips. The late
        // subscriber then gets 1 from its own Subscribe, and the round in progress must not give
        // it 1 again.
        if (v == 1 && !lateSub.Holds()) lateSub = p.Subscribe(late.Fn());
    });
    p.SetValue(1);
    EXPECT_EQ(late.calls, std::vector<int>{1});
    p.SetValue(2);
    EXPECT_EQ(late.calls, (std::vector<int>{1, 2}));
}

TEST(ReactiveProperty, HandlerMayEndItsOwnAndOthersSubscriptions) {
    ReactiveProperty<int> p(0);
    Recorder<int> second;
    Subscription s1, s2;
    // SubscribeChanges does not call back at once, so both subscriptions are assigned before the
    // handler can run. It then ends itself while running and the second before its turn, so the
    // second must not even get the value being delivered.
    s1 = p.SubscribeChanges([&](const int&) {
        s1.Dispose();
        s2.Dispose();
    });
    s2 = p.SubscribeChanges(second.Fn());
    p.SetValue(1);
    p.SetValue(2);
    EXPECT_TRUE(second.calls.empty());
    EXPECT_EQ(p.SubscriberCount(), 0u);
}

TEST(ReactiveProperty, SubscriptionOutlivingThePropertyEndsHarmlessly) {
    Subscription s;
    {
        ReactiveProperty<float> p(0.5f);
        s = p.Subscribe([](const float&) {});
    }
    // The property is already gone, so ending the subscription must not reach into it. Getting
    // past this line is the whole test.
    s.Dispose();
    SUCCEED();
}

// A subscriber that destroys the property's owner (a car taken off the track when its health runs
// out) leaves the later subscribers the value that was set, not freed memory.
TEST(ReactiveProperty, SubscribersAfterOneThatDestroysThePropertySeeTheValue) {
    struct Owner {
        // A short string could be stored inside the string object itself. A long one has a heap
        // buffer, so a read after the owner's destruction touches freed memory.
        ReactiveProperty<std::string> name{std::string("a value long enough to live on the heap")};
    };
    auto owner = std::make_unique<Owner>();
    std::vector<std::string> seen;
    Subscription first = owner->name.SubscribeChanges([&](const std::string&) { owner.reset(); });
    Subscription second = owner->name.SubscribeChanges([&](const std::string& v) { seen.push_back(v); });
    owner->name.SetValue("another value long enough to live on the heap");
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"another value long enough to live on the heap"}));
}

TEST(ReactiveProperty, SubscriptionBoundToAnObjectEndsWithIt) {
    Scene scene;
    ReactiveProperty<int> p(0);
    Recorder<int> rec;
    auto& g = scene.CreateGameObject("view");
    // The subscription is handed to the object instead of being kept in a local. The single 0
    // recorded is the call made on subscribing; the 5 comes after the object has gone.
    p.Subscribe(rec.Fn()).AddTo(g);
    scene.Destroy(g);
    scene.Step(0.1f);
    p.SetValue(5);
    EXPECT_EQ(rec.calls, std::vector<int>{0});
}

// Unlike a property, a subject does not compare values, so the second 3 is delivered too. It also
// has no current value to give on subscribing.
TEST(Subject, DeliversEveryValueIncludingRepeats) {
    Subject<int> s;
    Recorder<int> rec;
    auto sub = s.Subscribe(rec.Fn());
    s.OnNext(3);
    s.OnNext(3);
    Subject<> ping;
    int pings = 0;
    auto ps = ping.Subscribe([&] { ++pings; });
    ping.OnNext();
    EXPECT_EQ(rec.calls, (std::vector<int>{3, 3}));
    EXPECT_EQ(pings, 1);
}

TEST(MessageBroker, TypeArgumentSelectsTheReceivers) {
    struct Base {
        int v;
    };
    // Receivers are matched by the exact published type, not by inheritance: a Derived does not
    // reach those of Base, or bases would hold 1 and 2.
    struct Derived : Base {};
    MessageBroker broker;
    Recorder<int> bases, deriveds, ints;
    auto a = broker.Receive<Base>([&](const Base& b) { bases(b.v); });
    auto b = broker.Receive<Derived>([&](const Derived& d) { deriveds(d.v); });
    auto c = broker.Receive<int>(ints.Fn());
    broker.Publish(Base{1});
    broker.Publish(Derived{{2}});
    broker.Publish(3);
    broker.Publish(4.0f);  // nobody listens to floats
    EXPECT_EQ(bases.calls, std::vector<int>{1});
    EXPECT_EQ(deriveds.calls, std::vector<int>{2});
    EXPECT_EQ(ints.calls, std::vector<int>{3});
}

TEST(Timers, RepeatingTimerKeepsItsPhase) {
    // Frame times that do not divide the period: ticks must still land every 0.5 s.
    for (float dt : {1.0f / 60.0f, 1.0f / 30.0f, 0.07f, 0.3f}) {
        // A new scene for each frame time starts the clock at 0 again, which the limits below rely
        // on.
        Scene scene;
        std::vector<double> at;
        auto t = Interval(0.5, [&] { at.push_back(Time::Now()); });
        scene.StepSeconds(3.0, dt);
        // The sixth tick is due exactly at 3.0 and must still come. With dt 0.3 the ticks fall at
        // 0.6, 1.2, 1.5, 2.1, 2.7 and 3.0; a timer counting anew from each late tick would manage
        // only five. The assert also stops the test before the loop if the count is wrong.
        ASSERT_EQ(at.size(), 6u) << "dt " << dt;
        for (size_t i = 0; i < at.size(); ++i) {
            // Each tick comes in the first frame at or after its due time.
            EXPECT_GE(at[i] + 1e-6, 0.5 * double(i + 1)) << "dt " << dt;
            EXPECT_LT(at[i], 0.5 * double(i + 1) + dt + 1e-6) << "dt " << dt;
        }
    }
}

TEST(Timers, OneShotFiresOnceAndTakeFirstNCounts) {
    Scene scene;
    int once = 0, ticks = 0;
    auto a = Timer(1.0, [&] { ++once; });
    // The last argument ends the interval after three ticks, at 0.75 s, though 5 s would fit
    // twenty.
    auto b = Interval(0.25, [&] { ++ticks; }, 3);
    scene.StepSeconds(5.0);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(ticks, 3);
    // Finished timers must leave the system even though a and b still hold their subscriptions.
    EXPECT_FALSE(scene.System<TimerSystem>().ActiveCount());
}

TEST(Timers, DisposedBeforeDueNeverFires) {
    Scene scene;
    int fired = 0;
    {
        auto t = Timer(0.5, [&] { ++fired; });
    }  // dropped: ended
    auto t2 = Timer(0.5, [&] { ++fired; });
    // Detach gives up ownership, so the timer no longer depends on t2. The one firing counted is
    // this timer's.
    std::move(t2).Detach();  // runs with nobody holding it
    scene.StepSeconds(1.0);
    EXPECT_EQ(fired, 1);
}

TEST(FrameStreams, TakeFirstNAndNextFrame) {
    Scene scene;
    int updates = 0, lates = 0, next = 0;
    auto a = EveryUpdate([&] { ++updates; }, 3);
    auto b = EveryLateUpdate([&] { ++lates; });
    auto c = NextFrame([&] { ++next; });
    // NextFrame must wait for a step, whereas a routine makes its first call at once.
    EXPECT_EQ(next, 0);
    scene.StepFrames(5);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(lates, 5);
    EXPECT_EQ(next, 1);
}

TEST(FrameStreams, RoutineRunsAtOnceThenAtEachEndOfFrameUntilDone) {
    Scene scene;
    int steps = 0;
    // Returning true asks for another call. The first makes steps 1, three frames bring it to 4,
    // where false ends the routine, and the other seven frames add nothing.
    auto r = StartRoutine([&] { return ++steps < 4; });
    EXPECT_EQ(steps, 1);
    scene.StepFrames(10);
    EXPECT_EQ(steps, 4);
}

// A stream that adds many more while its list runs: the running call must survive the list's growth
// (the sanitizer build catches a call through a moved entry), and the new ones start next frame.
TEST(FrameStreams, StreamsAddedWhileTheListRunsWaitForTheNextFrame) {
    Scene scene;
    std::vector<Subscription> added;
    int later = 0, calls = 0;
    auto first = EveryUpdate([&] {
        ++calls;
        // Streams are added on the first frame only. So calls is 2 after that frame, counted
        // before and after the additions, and 3 after the next.
        if (!added.empty()) return;
        for (int i = 0; i < 100; ++i) added.push_back(EveryUpdate([&] { ++later; }));
        ++calls;  // still inside this call, whose entry the list's growth must leave in place
    });
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(later, 0);
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(later, 100);
}
