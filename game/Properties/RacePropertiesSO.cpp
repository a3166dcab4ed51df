/*
 * Reads and writes a race's unlock flag directly in the save store; the race object itself holds
 * no copy of it.
 */
#include "game/Properties/RacePropertiesSO.h"

#include "game/Vorlo/Data/VorloDataManager.h"

namespace Properties {

bool RacePropertiesSO::IsUnlocked() const {
    return Vorlo::Data::VorloDataManager::Instance().GetBool(UnlockKey(), DefaultUnlocked);
}

void RacePropertiesSO::SetIsUnlocked(bool value) const {
    Vorlo::Data::VorloDataManager::Instance().SetBool(UnlockKey(), value);
}

}  // namespace Properties
