#include "game/Garage/Upgrade/UpgradeElement.h"

#include <algorithm>

#include "game/Game/GameCore.h"
#include "game/Garage/UiSound.h"

namespace Garage::Upgrade {

int UpgradeElement::ClampLevel(int level) {
    return std::clamp(level, 0, kMaxLevel);
}

int UpgradeElement::NextCost(int level) {
    const int l = ClampLevel(level);
    return l < kMaxLevel ? c_costs[size_t(l)] : 0;
}

std::string UpgradeElement::CostText(int level) {
    if (ClampLevel(level) >= kMaxLevel) return "FULL";
    return "UPGRADE\n" + std::to_string(NextCost(level)) + "<sprite=0>";
}

void UpgradeElement::Init(Vorlo::Data::SavableInt& target) {
    _target = &target;
    _level = target.Subscribe([this](const int& level) { ShowLevel(level); });
    _money = GameCore::Profile().Money.Subscribe([this](const int&) { ShowAffordable(); });
    _click = {};
    if (auto* button = _upgrade.get())
        _click = button->OnClick().Subscribe([this](const engine::Unit&) { Buy(); });
}

void UpgradeElement::ShowLevel(int level) {
    const int bought = ClampLevel(level);
    for (int i = 0; i < bought && i < int(_progress.size()); ++i)
        if (auto* segment = _progress[size_t(i)].get()) segment->SetValue(_unlocked);
    if (auto* caption = _cost.get()) caption->SetText(CostText(level));
    // The money handler decides the button; a level set on its own (a restored save) is decided here.
    ShowAffordable();
}

void UpgradeElement::ShowAffordable() {
    auto* button = _upgrade.get();
    if (!button || !_target) return;
    const int level = ClampLevel(_target->Value());
    button->SetInteractable(level <= kMaxLevel - 1 &&
                            GameCore::Profile().Money.Value() >= c_costs[size_t(level)]);
}

void UpgradeElement::Buy() {
    UiSound::PlayClick();
    const int level = ClampLevel(_target->Value());
    if (level >= kMaxLevel) return;
    // The level first, then the money: each is saved at once, and the money's change re-decides
    // every card's button.
    _target->SetValue(level + 1);
    Vorlo::Data::SavableInt& money = GameCore::Profile().Money;
    money.SetValue(money.Value() - c_costs[size_t(level)]);
}

}  // namespace Garage::Upgrade
