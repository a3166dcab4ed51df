/*
 * Hands a subscription to its owner's destroy call-backs; the shared_ptr makes the move-only
 * handle copyable.
 */
#include "engine/reactive/Subscription.h"

#include "engine/core/Object.h"

namespace engine {

void Subscription::AddTo(Object& owner) && {
    auto held = std::make_shared<Subscription>(std::move(*this));
    owner.AtDestroy([held] { held->Dispose(); });
}

}  // namespace engine
