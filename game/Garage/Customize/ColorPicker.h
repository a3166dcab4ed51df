#pragma once
// ColorPicker: a row of swatches bound to one saved id: swatch k (its place among the row's swatches,
// in hierarchy order) stands for id k. A tap on a swatch sets the id (saved at once and passed on to
// everything that follows it) and moves the check mark there. Bound once; the handlers live with the picker.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "game/Garage/Customize/ColorPickerElement.h"
#include "game/Vorlo/Data/SavableProperty.h"

namespace Garage::Customize {

class ColorPicker : public engine::Component {
public:
    // Binds the row to `target`. An id with no swatch (a save edited by hand) checks the first.
    void Init(Vorlo::Data::SavableInt& target);

    const std::vector<engine::Ptr<ColorPickerElement>>& Swatches() const { return _swatches; }

private:
    void Select(int k);

    std::vector<engine::Ptr<ColorPickerElement>> _swatches;
    std::vector<engine::Subscription> _clicks;
    Vorlo::Data::SavableInt* _target = nullptr;
};

}  // namespace Garage::Customize
