/*
 * Connects two swatch rows to the saved profile and switches between them. Start binds both
 * pickers, including the one on the hidden tab, then subscribes the tab buttons to ShowTab, which
 * shows one row, hides the other and recolours both tabs. Start itself leaves the tabs as they
 * were authored.
 */
#include "game/Garage/Customize/CustomizePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CornerCutPanel.h"
#include "engine/ui/Text.h"
#include "game/Game/GameCore.h"
#include "game/Garage/UiSound.h"

namespace Garage::Customize {

namespace {
// The button, its panel and its label are each optional; whatever is present gets coloured.
void ColourTab(engine::ui::Button* tab, const engine::Color& panel, const engine::Color& text) {
    if (!tab) return;
    if (auto* cut = tab->GetComponent<engine::ui::CornerCutPanel>()) cut->SetColor(panel);
    if (auto* label = tab->GetComponentInChildren<engine::ui::Text>()) label->SetColor(text);
}
}  // namespace

void CustomizePanel::Start() {
    ::Profile& profile = GameCore::Profile();
    if (auto* picker = _liveryPicker.get()) picker->Init(profile.LiveryId);
    if (auto* picker = _driverPicker.get()) picker->Init(profile.DriverId);
    // The subscription is kept in a member because the handler captures this panel.
    if (auto* tab = _liveryButton.get())
        _liveryTab = tab->OnClick().Subscribe([this](const engine::Unit&) { ShowTab(true); });
    if (auto* tab = _driverButton.get())
        _driverTab = tab->OnClick().Subscribe([this](const engine::Unit&) { ShowTab(false); });
}

void CustomizePanel::ShowTab(bool livery) {
    UiSound::PlayClick();
    if (auto* picker = _liveryPicker.get()) picker->gameObject().SetActive(livery);
    if (auto* picker = _driverPicker.get()) picker->gameObject().SetActive(!livery);
    const engine::Color red(1.0f, 0.0f, 0.0f, 1.0f), white(1.0f, 1.0f, 1.0f, 1.0f),
        black(0.0f, 0.0f, 0.0f, 1.0f);
    // The two calls mirror each other, so exactly one tab gets the red look.
    ColourTab(_liveryButton.get(), livery ? red : white, livery ? white : black);
    ColourTab(_driverButton.get(), livery ? white : red, livery ? black : white);
}

}  // namespace Garage::Customize
