/*
 * Pairs each upgrade card with its own saved level through UpgradeElement::Init, which keeps the
 * card current afterwards. An empty card handle is skipped without affecting the others.
 */
#include "game/Garage/Upgrade/UpgradePanel.h"

#include "game/Game/GameCore.h"

namespace Garage::Upgrade {

void UpgradePanel::Start() {
    ::Profile& profile = GameCore::Profile();
    if (auto* card = _engine.get()) card->Init(profile.EngineLevel);
    if (auto* card = _gearbox.get()) card->Init(profile.GearboxLevel);
    if (auto* card = _wing.get()) card->Init(profile.WingLevel);
    if (auto* card = _durability.get()) card->Init(profile.DurabilityLevel);
}

}  // namespace Garage::Upgrade
