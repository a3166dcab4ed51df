#pragma once
// UpgradeElement: one card of the upgrades panel: a row of five segments, one per level bought, and a
// buy button whose caption shows the price of the next level ("FULL" once all five are bought). The
// button is usable exactly while a level is left and the player has its price; buying raises the
// saved level by one and takes the price from the money. Bound once per card; its subscriptions and
// its handler live with the card.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Text.h"
#include "game/Vorlo/Data/SavableProperty.h"

namespace Garage::Upgrade {

class UpgradeElement : public engine::Component {
public:
    // The price of the next level, by the current level.
    static constexpr std::array<int, 5> c_costs{150, 350, 600, 800, 1000};
    static constexpr int kMaxLevel = int(c_costs.size());

    // --- Authored.
    // The buy button's caption.
    engine::Ptr<engine::ui::Text> _cost;
    engine::Ptr<engine::ui::Button> _upgrade;
    // One segment per level: segment i stands for level i + 1.
    std::vector<engine::Ptr<engine::ui::Gradient>> _progress;
    // The look of a segment whose level is bought.
    engine::ui::ColorGradient _unlocked;

    // Binds the card to one level value of the profile (and to the money). Called once per card.
    void Init(Vorlo::Data::SavableInt& target);

    // "UPGRADE", a line break and the price of the next level with the money sprite; "FULL" at the
    // top level. A level outside 0 .. 5 (a save edited by hand) reads as the nearest one.
    static std::string CostText(int level);
    // The price of the level after `level`, or 0 when there is none.
    static int NextCost(int level);
    static int ClampLevel(int level);

private:
    void ShowLevel(int level);
    void ShowAffordable();
    void Buy();

    Vorlo::Data::SavableInt* _target = nullptr;
    engine::Subscription _level;
    engine::Subscription _money;
    engine::Subscription _click;
};

}  // namespace Garage::Upgrade
