#include "engine/core/Object.h"

namespace engine {

namespace {
uint64_t g_nextId = 1;
}

Object::Object() : life_(std::make_shared<detail::Life>()), id_(g_nextId++) { life_->object = this; }

Object::~Object() { Kill(); }

void Object::AtDestroy(std::function<void()> fn) {
    if (!life_->object) {
        fn();  // already dead: run at once, as if destroyed now
        return;
    }
    atDestroy_.push_back(std::move(fn));
}

void Object::Kill() {
    if (!life_->object) return;
    life_->object = nullptr;
    destroying_ = true;
    // Callbacks may add more AtDestroy entries (they run at once then, see above).
    auto callbacks = std::move(atDestroy_);
    atDestroy_.clear();
    for (auto& fn : callbacks) fn();
}

}  // namespace engine
