#pragma once
// CustomizePanel: the garage panel where the player dresses the car: two tabs, livery and driver, each
// showing its row of swatches, bound to the profile's chosen ids when the panel first runs. The tab
// on show is red with white text, the other white with black text.

#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "game/Garage/Customize/ColorPicker.h"
#include "game/Garage/PanelBase.h"

namespace Garage::Customize {

class CustomizePanel : public PanelBase {
public:
    // --- Authored.
    engine::Ptr<ColorPicker> _liveryPicker;
    engine::Ptr<ColorPicker> _driverPicker;
    // Tabs: a button on a corner-cut panel with a text label child.
    engine::Ptr<engine::ui::Button> _liveryButton;
    engine::Ptr<engine::ui::Button> _driverButton;

protected:
    void Start() override;

private:
    void ShowTab(bool livery);

    engine::Subscription _liveryTab;
    engine::Subscription _driverTab;
};

}  // namespace Garage::Customize
