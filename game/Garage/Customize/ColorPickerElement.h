#pragma once
// ColorPickerElement: one swatch of a colour picker row, on an object that also carries its button. Its
// check mark shows only while it is the selected swatch.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace Garage::Customize {

class ColorPickerElement : public engine::Component {
public:
    // --- Authored.
    engine::Ptr<engine::ui::Image> _check;

    void SetSelect(bool v);
    bool Selected() const;
};

}  // namespace Garage::Customize
