/*
 * Checks that MessageBus delivers an event at once to the subscribers of the same channel and the
 * same event type, and to nobody else. Each test subscribes lambdas that record or count,
 * publishes events, and compares the results straight after the call.
 */
#include <gtest/gtest.h>

#include "game/Vorlo/Utility/MessageBus.h"
#include "support/Recorder.h"

using Vorlo::Utility::GameEvent;
using Vorlo::Utility::MessageBus;

namespace {
struct Ping : GameEvent {
    int n = 0;
};
// Adds nothing to Ping; only its type differs, which is what the last test needs.
struct LoudPing : Ping {};
}  // namespace

TEST(MessageBus, TheTwoChannelsAreSeparate) {
    // The lambdas hold these by reference, so they are declared before the subscriptions and
    // outlive them.
    testsupport::Recorder<int> plain, persistent;
    auto a = MessageBus::OnEvent<Ping>().Subscribe([&](const Ping& p) { plain(p.n); });
    auto b = MessageBus::OnEventPersistent<Ping>().Subscribe([&](const Ping& p) { persistent(p.n); });
    Ping one;
    one.n = 1;
    Ping two;
    two.n = 2;
    MessageBus::Publish(one);
    MessageBus::PublishPersistent(two);
    EXPECT_EQ(plain.calls, std::vector<int>{1});
    EXPECT_EQ(persistent.calls, std::vector<int>{2});
}

TEST(MessageBus, DeliversAtOnceInSubscriptionOrderAndDropsWhatNobodyHears) {
    std::vector<std::string> order;
    Ping early;
    early.n = 0;
    MessageBus::Publish(early);  // nobody yet: dropped, not kept for later subscribers
    auto first = MessageBus::OnEvent<Ping>().Subscribe(
        [&](const Ping& p) { order.push_back("first " + std::to_string(p.n)); });
    auto second = MessageBus::OnEvent<Ping>().Subscribe(
        [&](const Ping& p) { order.push_back("second " + std::to_string(p.n)); });
    Ping p;
    p.n = 5;
    MessageBus::Publish(p);
    EXPECT_EQ(order, (std::vector<std::string>{"first 5", "second 5"}));
    first.Dispose();
    MessageBus::Publish(p);
    // Two entries came from the first delivery; after the disposal only the second subscriber adds
    // one, which makes three.
    EXPECT_EQ(order.size(), 3u);
}

TEST(MessageBus, TheTypeArgumentSelectsTheSubscribers) {
    int base = 0, derived = 0;
    auto a = MessageBus::OnEvent<Ping>().Subscribe([&](const Ping&) { ++base; });
    auto b = MessageBus::OnEvent<LoudPing>().Subscribe([&](const LoudPing&) { ++derived; });
    // The type is deduced as LoudPing, so only that subscriber runs, although a LoudPing is also a
    // Ping.
    MessageBus::Publish(LoudPing{});
    EXPECT_EQ(base, 0);
    EXPECT_EQ(derived, 1);
    // Naming Ping explicitly passes the same kind of object as its base, so now only the Ping
    // subscriber runs. The static type decides, not the object's real one.
    MessageBus::Publish<Ping>(LoudPing{});
    EXPECT_EQ(base, 1);
    EXPECT_EQ(derived, 1);
}
