#pragma once
// CanvasGroup: one alpha and two input switches shared by an element and everything under it.
// Groups nest: the alphas of all enabled groups from the canvas down to an element multiply, and an
// element is interactable / takes input only while every one of them is interactable / blocks
// raycasts. A group whose effective alpha is 0 lets taps through, as does one that does not block
// raycasts: what the player cannot see cannot take the tap.
//
// Defaults: alpha 1, interactable, blocking raycasts.

#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    // Clamped to 0 .. 1.
    void SetAlpha(float a);
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }

private:
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

// What the groups above an object (and on it) add up to.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Folds in one more group (one further down the hierarchy).
    void Add(const CanvasGroup& g) {
        alpha *= g.Alpha();
        interactable = interactable && g.Interactable();
        blocksRaycasts = blocksRaycasts && g.BlocksRaycasts();
    }
};

// The enabled groups from `g` up to its root canvas (all its ancestors when it is in none).
GroupState EffectiveGroup(const GameObject& g);

}  // namespace engine::ui
