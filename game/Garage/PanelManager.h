#pragma once
// PanelManager: the garage's strip of panel buttons. Each button opens its panel: a click, the panel
// slides in with its camera, and the strip slides down out of view; the panel's back button brings
// the strip back up. Wired once, when the manager is created; the handlers live with the buttons.
//
// While the strip is down (or on its way down) its buttons take no taps, so a second quick tap on
// the moving strip cannot open a second panel over the first.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/Garage/PanelBase.h"

namespace Garage {

struct PanelButton {
    engine::Ptr<engine::ui::Button> Button;
    engine::Ptr<PanelBase> Panel;
};

class PanelManager : public engine::Component {
public:
    // The strip's anchored Y in view and out of view.
    static constexpr float kShownY = 200.0f;
    static constexpr float kHiddenY = -600.0f;

    // --- Authored.
    std::vector<PanelButton> _panels;
    // The strip that holds the buttons.
    engine::Ptr<engine::ui::RectTransform> _buttonPanel;

    // Slides the strip up into view (true) or down out of view (false).
    void ShowButtons(bool show);

protected:
    void Awake() override;

private:
    // On the strip: switched off while the strip is down.
    engine::Ptr<engine::ui::CanvasGroup> _stripGroup;
};

}  // namespace Garage
