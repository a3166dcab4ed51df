/*
 * Keeps no selected flag: the check mark's own active state is the answer, so a swatch without a
 * check mark reads as unselected.
 */
#include "game/Garage/Customize/ColorPickerElement.h"

#include "engine/core/GameObject.h"

namespace Garage::Customize {

void ColorPickerElement::SetSelect(bool v) {
    if (auto* check = _check.get()) check->gameObject().SetActive(v);
}

bool ColorPickerElement::Selected() const {
    const auto* check = _check.get();
    return check && check->gameObject().ActiveSelf();
}

}  // namespace Garage::Customize
