/*
 * Links a button to the graphic it tints and picks the tint from its state. The graphic's
 * tintSource_ points back at the button, so choosing a target writes both sides.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

bool Button::IsInteractable() const { return interactable_ && EffectiveGroup(gameObject()).interactable; }

void Button::AddListener(std::function<void()> fn) { listeners_.push_back(onClick_.Subscribe(std::move(fn))); }

void Button::RemoveAllListeners() {
    // Moved out first, so listeners_ is already empty while the old subscriptions end at the
    // closing brace.
    auto ending = std::move(listeners_);
    listeners_.clear();
}

void Button::Click() { onClick_.OnNext(); }

Graphic* Button::TargetGraphic() const {
    if (!targetChosen_) {
        if (auto* g = GetComponent<Graphic>()) {
            // Set only on success: while there is no Graphic yet, the next call searches again.
            targetChosen_ = true;
            target_ = g;
            g->tintSource_ = const_cast<Button*>(this);
        }
    }
    return target_.get();
}

void Button::SetTargetGraphic(Graphic* g) {
    // Another button may have claimed the old graphic since; its link is then left alone.
    if (Graphic* old = target_.get(); old && old->tintSource_ == this) old->tintSource_.reset();
    // Set for null too, which keeps TargetGraphic from falling back to the default.
    targetChosen_ = true;
    target_ = g;
    if (g) g->tintSource_ = this;
}

Color Button::CurrentTint() const { return TintWithGroups(EffectiveGroup(gameObject()).interactable); }

Color Button::TintWithGroups(bool groupsInteractable) const {
    if (!interactable_ || !groupsInteractable) return colors_.disabled;
    return pressed_ ? colors_.pressed : colors_.normal;
}

void Button::Awake() { TargetGraphic(); }

}  // namespace engine::ui
