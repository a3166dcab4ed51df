#pragma once
// MessageBus: typed publish/subscribe for events derived from GameEvent, on two separate channels:
// the process-wide default broker, and a persistent broker of the bus's own that lives for the whole
// run. A message reaches, at once and in subscription order, the current subscribers of exactly the
// type it was published as (not of its bases, nor of its derived types) on its own channel; with no
// subscribers it is dropped.
//
//   struct LapDone : Vorlo::Utility::GameEvent { int lap; };
//   auto sub = MessageBus::OnEvent<LapDone>().Subscribe([](const LapDone& e) { ... });
//   MessageBus::Publish(LapDone{{}, 3});

#include <concepts>
#include <functional>

#include "engine/reactive/MessageBroker.h"
#include "engine/reactive/Subscription.h"

namespace Vorlo::Utility {

// The base of every bus message; it carries nothing.
struct GameEvent {};

// The stream of T messages of one broker.
template <class T>
class EventStream {
public:
    explicit EventStream(engine::MessageBroker& broker) : _broker(&broker) {}
    [[nodiscard]] engine::Subscription Subscribe(std::function<void(const T&)> fn) const {
        return _broker->Receive<T>(std::move(fn));
    }

private:
    engine::MessageBroker* _broker;
};

class MessageBus {
public:
    template <std::derived_from<GameEvent> T>
    static void Publish(const T& evnt) {
        engine::MessageBroker::Default().Publish<T>(evnt);
    }
    template <std::derived_from<GameEvent> T>
    static EventStream<T> OnEvent() {
        return EventStream<T>(engine::MessageBroker::Default());
    }
    template <std::derived_from<GameEvent> T>
    static void PublishPersistent(const T& evnt) {
        PersistentBroker().Publish<T>(evnt);
    }
    template <std::derived_from<GameEvent> T>
    static EventStream<T> OnEventPersistent() {
        return EventStream<T>(PersistentBroker());
    }

private:
    // Made on first use and never cleared.
    static engine::MessageBroker& PersistentBroker() {
        static engine::MessageBroker broker;
        return broker;
    }
};

}  // namespace Vorlo::Utility
