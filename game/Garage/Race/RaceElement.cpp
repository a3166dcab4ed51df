/*
 * Fills a race card from its definition and keeps its unlock button in step with the player's
 * money. Init sets the texts and picture and makes three subscriptions, held as members: money,
 * race click and unlock click. Unlock then changes the race and the money, and the money's change
 * comes back through the first subscription.
 */
#include "game/Garage/Race/RaceElement.h"

#include <cassert>

#include "engine/ui/Sprite.h"
#include "game/Game/GameCore.h"
#include "game/Garage/UiSound.h"

namespace Garage::Race {

std::string RaceElement::LapsText(int laps) {
    return std::to_string(laps) + " LAPS";
}

std::string RaceElement::CostText(int cost) {
    return "COST\n" + std::to_string(cost) + "$";
}

void RaceElement::Init(Properties::RaceRef race, std::function<void()> onRaceClicked) {
    assert(race && "a race card shows a race");
    _raceDef = std::move(race);
    const Properties::RacePropertiesSO& def = *_raceDef;
    // A race without a picture of its own shows none (the card's circuit outline stands in for it).
    if (auto* icon = _icon.get()) {
        const bool drawn = engine::ui::Sprites::Has(def.Icon);
        if (drawn) icon->SetSprite(def.Icon);
        icon->SetEnabled(drawn);
    }
    if (auto* name = _name.get()) name->SetText(def.Name);
    if (auto* laps = _laps.get()) laps->SetText(LapsText(def.LapCount));
    if (auto* cost = _cost.get()) cost->SetText(CostText(def.Cost));
    if (auto* overlay = _overlay.get()) overlay->SetActive(!def.IsUnlocked());

    // The handler takes a handle to the button and a copy of the price, so it does not depend on
    // the card's own fields.
    engine::Ptr<engine::ui::Button> unlock = _unlock;
    const int price = def.Cost;
    _money = GameCore::Profile().Money.Subscribe([unlock, price](const int& money) {
        if (auto* button = unlock.get()) button->SetInteractable(money >= price);
    });

    // Emptied first, so that a rebind which finds no button does not keep the earlier race's
    // handler.
    _raceClick = {};
    if (auto* button = _race.get())
        _raceClick = button->OnClick().Subscribe([clicked = std::move(onRaceClicked)](const engine::Unit&) {
            UiSound::PlayClick();
            if (clicked) clicked();
        });
    _unlockClick = {};
    // This handler captures the card itself, so the subscription must not outlive it; holding it
    // as a member ties the two together.
    if (auto* button = _unlock.get())
        _unlockClick = button->OnClick().Subscribe([this](const engine::Unit&) { Unlock(); });
}

void RaceElement::Unlock() {
    UiSound::PlayClick();
    // The flag first, then the money: each is saved at once.
    _raceDef->SetIsUnlocked(true);
    if (auto* overlay = _overlay.get()) overlay->SetActive(false);
    Vorlo::Data::SavableInt& money = GameCore::Profile().Money;
    // With 800 in hand and a cost of 500 this leaves 300, and the money handlers then compare
    // their prices with the new sum.
    money.SetValue(money.Value() - _raceDef->Cost);
}

}  // namespace Garage::Race
