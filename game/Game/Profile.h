#pragma once
// Profile: the player's persisted progress, nine savable values each bound to one key of the save
// file. Made by GameCore when it is created and reached everywhere as GameCore::Profile(). Readers and
// writers use Value(), SetValue() and Subscribe() of the values; Profile has no operations of its own.

#include "game/Vorlo/Data/SavableProperty.h"

class Profile {
public:
    // Creates the values in the order below, each reading its stored value (or the default) and
    // writing it back at once.
    Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    Vorlo::Data::SavableInt Level;            // "level": races ended so far, the tutorial included
    Vorlo::Data::SavableInt Money;            // "money"
    Vorlo::Data::SavableInt LiveryId;         // "livery_id": the chosen car livery
    Vorlo::Data::SavableInt DriverId;         // "driver_id": the chosen driver colour
    Vorlo::Data::SavableInt EngineLevel;      // "engine_lvl"
    Vorlo::Data::SavableInt GearboxLevel;     // "gearbox_lvl"
    Vorlo::Data::SavableInt WingLevel;        // "wing_lvl"
    Vorlo::Data::SavableInt DurabilityLevel;  // "durability_lvl"
    Vorlo::Data::SavableBool TutorialPlayed;  // "tutorial": the tutorial race has been started once
};
