/*
 * Binds each progress value to its save key; renaming a key would leave earlier progress unread.
 */
#include "game/Game/Profile.h"

Profile::Profile()
    : Level("level", 0),
      Money("money", 0),
      LiveryId("livery_id", 0),
      DriverId("driver_id", 0),
      EngineLevel("engine_lvl", 0),
      GearboxLevel("gearbox_lvl", 0),
      WingLevel("wing_lvl", 0),
      DurabilityLevel("durability_lvl", 0),
      TutorialPlayed("tutorial", false) {}
