#pragma once
// MessageBroker: publish/subscribe keyed by the message's type. Publish<T> reaches the receivers of
// exactly T (not of its bases or of other types). A broker may be made freely; Default() is the
// process-wide one.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

#include "engine/reactive/Observers.h"

namespace engine {

class MessageBroker {
public:
    static MessageBroker& Default();

    template <class T>
    void Publish(const T& message) {
        auto it = channels_.find(std::type_index(typeid(T)));
        if (it == channels_.end()) return;
        auto list = std::static_pointer_cast<detail::Observers<T>>(it->second);
        list->Notify(message);
    }

    template <class T>
    [[nodiscard]] Subscription Receive(std::function<void(const T&)> fn) {
        auto key = std::type_index(typeid(T));
        auto it = channels_.find(key);
        if (it == channels_.end()) it = channels_.emplace(key, std::make_shared<detail::Observers<T>>()).first;
        return std::static_pointer_cast<detail::Observers<T>>(it->second)->Add(std::move(fn));
    }

    template <class T>
    size_t ReceiverCount() const {
        auto it = channels_.find(std::type_index(typeid(T)));
        return it == channels_.end() ? 0 : std::static_pointer_cast<detail::Observers<T>>(it->second)->Count();
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> channels_;
};

inline MessageBroker& MessageBroker::Default() {
    static MessageBroker broker;
    return broker;
}

}  // namespace engine
