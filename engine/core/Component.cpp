/*
 * Reaches the scene and transform through the owning object, and turns changes of the enabled flag
 * into scene notifications.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_->ActiveInHierarchy() && !IsDestroying(); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Under an inactive object only the flag changes; GameObject::RefreshActive notifies the scene
    // once the object becomes active.
    if (!owner_->ActiveInHierarchy() || IsDestroying()) return;
    if (on)
        owner_->scene().Activated(this);
    else
        owner_->scene().Deactivated(this);
}

}  // namespace engine
