#pragma once
// UpgradePanel: the garage panel that sells the four upgrades, engine, gearbox, wing and durability,
// one card each, bound to the profile's levels when the panel first runs.

#include "engine/core/Object.h"
#include "game/Garage/PanelBase.h"
#include "game/Garage/Upgrade/UpgradeElement.h"

namespace Garage::Upgrade {

class UpgradePanel : public PanelBase {
public:
    // --- Authored.
    engine::Ptr<UpgradeElement> _engine;
    engine::Ptr<UpgradeElement> _gearbox;
    engine::Ptr<UpgradeElement> _wing;
    engine::Ptr<UpgradeElement> _durability;

protected:
    void Start() override;
};

}  // namespace Garage::Upgrade
