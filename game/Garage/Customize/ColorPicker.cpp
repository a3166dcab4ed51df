#include "game/Garage/Customize/ColorPicker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/Garage/UiSound.h"

namespace Garage::Customize {

void ColorPicker::Init(Vorlo::Data::SavableInt& target) {
    _target = &target;
    _swatches.clear();
    // A picker hidden behind the other tab still has its row: swatches are taken whether the row shows
    // or not, leaving out only a swatch switched off itself.
    for (ColorPickerElement* swatch : GetComponentsInChildren<ColorPickerElement>(true))
        if (swatch->gameObject().ActiveSelf()) _swatches.emplace_back(swatch);
    // An id with no swatch (a save edited by hand) reads as the first, as the deal reads it.
    const int saved = target.Value();
    const size_t selected = saved >= 0 && saved < int(_swatches.size()) ? size_t(saved) : 0;
    if (selected < _swatches.size()) _swatches[selected]->SetSelect(true);
    _clicks.clear();
    for (size_t k = 0; k < _swatches.size(); ++k) {
        auto* button = _swatches[k]->GetComponent<engine::ui::Button>();
        if (!button) continue;
        const int id = int(k);
        _clicks.push_back(button->OnClick().Subscribe([this, id](const engine::Unit&) { Select(id); }));
    }
}

void ColorPicker::Select(int k) {
    UiSound::PlayClick();
    // The same id again changes nothing and saves nothing.
    _target->SetValue(k);
    for (const auto& swatch : _swatches)
        if (swatch) swatch->SetSelect(false);
    if (ColorPickerElement* chosen = _swatches[size_t(k)].get()) chosen->SetSelect(true);
}

}  // namespace Garage::Customize
