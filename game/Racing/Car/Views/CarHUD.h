#pragma once
// CarHUD: the label over a car: its place, the driver's short name and a ring for the tyre wear in the
// compound's colour; the player's label takes the player colours. One among the children of every car,
// bound once by its car when the car first runs, and following that car for the rest of the race (its
// subscriptions are bound to the label's object).
//
// The widgets live in the race interface under `_label`, whose canvas group fades the label. Where it
// stands is the CarLabelLayout's choice (the label's parent carries it); without one, the label keeps
// itself over its car.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CornerCutPanel.h"
#include "engine/ui/ProgressRing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Racing::Car {
class CarStateManager;
}

namespace Racing::Car::Views {

class CarLabelLayout;

class CarHUD : public engine::Component {
public:
    // --- Authored.
    engine::Ptr<engine::ui::Text> _placementText;
    engine::Ptr<engine::ui::Text> _nameText;
    engine::Ptr<engine::ui::ProgressRing> _tyreFill;
    engine::Ptr<engine::ui::Text> _tyreText;
    engine::Ptr<engine::ui::CornerCutPanel> _back;
    engine::Color _playerColor{0.09f, 0.55f, 0.95f, 1.0f};
    // The widgets' root in the interface, and where over the car it is shown.
    engine::Ptr<engine::ui::RectTransform> _label;
    engine::Vec3 _labelOffset{0.0f, 1.3f, 0.0f};
    // A thin line under the label (pivot at its top, on the label's bottom middle) that points at the
    // car when the label stands away from it; optional.
    engine::Ptr<engine::ui::RectTransform> _stem;

    // Shows `car` on the label. Called once, by the car itself.
    void Bind(CarStateManager& car);

    CarStateManager* BoundCar() const { return _car.get(); }
    // Moves the label's fade one step of `step` (a share of the whole fade) towards shown or hidden;
    // a label faded out is switched off. Called by the layout.
    void Fade(bool shown, float step);
    // Points the stem from the label's bottom middle at `target` (both in canvas space); a target right
    // there hides it. Called by the layout.
    void PointAt(engine::Vec2 from, engine::Vec2 target);

protected:
    // Without a layout: keeps the label over its car, hidden while the car is behind the camera.
    void LateUpdate() override;
    // A hidden car hides its label.
    void OnDisable() override;

private:
    void ShowLabel(bool shown);

    engine::Ptr<engine::ui::Canvas> _canvas;
    engine::Ptr<CarStateManager> _car;
    engine::Ptr<CarLabelLayout> _layout;
    float _alpha = 0.0f;
};

}  // namespace Racing::Car::Views
