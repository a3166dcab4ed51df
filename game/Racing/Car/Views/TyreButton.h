#pragma once
// TyreButton: a tyre compound paired with the button that stands for it, as the pit control and the
// grid screen offer compounds.

#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/Properties/TyrePropertiesSO.h"

namespace Racing::Car::Views {

struct TyreButton {
    Properties::TyreRef Tyre;
    engine::Ptr<engine::ui::Button> Button;
};

}  // namespace Racing::Car::Views
