#pragma once
// Button: calls its click handlers when the player taps it. A click is a release of the primary
// pointer over the button of a press that began over it, while the button is interactable (its own
// flag and every canvas group above it), at the press and at the release. "Over the button" means
// that the topmost element taking input under the pointer is the button's object or lies under it
// (see EventSystem): the button needs a raycast-target graphic on its object or below, usually its
// own Image.
//
// The button tints its target graphic (by default the Graphic on its own object) by its state: normal,
// pressed (held down with the pointer over it) or disabled (not interactable). The tint is laid over
// the graphic's own colour when drawn; Graphic::GetColor() is never changed by it.
//
// Handlers added with AddListener live as long as the button; OnClick().Subscribe gives a handle for
// handlers that must end sooner.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"

namespace engine::ui {

class Graphic;

struct ColorBlock {
    Color normal{1.0f};
    Color pressed{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public Component {
public:
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool on) { interactable_ = on; }
    // The own flag and every enabled canvas group from here up to the canvas.
    bool IsInteractable() const;

    Subject<Unit>& OnClick() { return onClick_; }
    // A handler for the button's lifetime.
    void AddListener(std::function<void()> fn);
    // Ends the handlers added with AddListener.
    void RemoveAllListeners();
    // Runs the click handlers as a tap would, whatever the interactable state (a programmatic click).
    void Click();

    // The graphic tinted by the state; by default the Graphic on this object, found when first needed.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g);
    const ColorBlock& Colors() const { return colors_; }
    void SetColors(const ColorBlock& c) { colors_ = c; }
    // Pressed and the pointer still over it.
    bool IsPressed() const { return pressed_; }
    // The tint for the current state.
    Color CurrentTint() const;
    // The same, when the canvas groups' interactable flag is already known.
    Color TintWithGroups(bool groupsInteractable) const;

protected:
    void Awake() override;

private:
    friend class EventSystem;
    void SetPressed(bool on) { pressed_ = on; }

    bool interactable_ = true;
    bool pressed_ = false;
    ColorBlock colors_;
    mutable Ptr<Graphic> target_;
    mutable bool targetChosen_ = false;
    Subject<Unit> onClick_;
    std::vector<Subscription> listeners_;
};

}  // namespace engine::ui
