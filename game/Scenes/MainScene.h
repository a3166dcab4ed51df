#pragma once
// The builder of the game's one scene: the save store, the game controller with its analytics adapter
// and the player's settings, the main camera, the garage (its set, its interface and the deal of the
// chosen looks, see GarageScreen), the content's tutorial and races, and the top layer (GameView: the
// money counter, the coin burst and the screen cover, GameViewCanvas.h; the save notice). For tests of
// the flow around the races, stand-in races that show their title and end themselves after a few
// seconds can take the real ones' place.
//
// Object paths a tester can rely on: "GarageCanvas/Title" and the garage's (see GarageCanvas.h),
// "GameView/Overlay", "GameView/MoneyCounter/Money"; a race copy is a root named after its title.

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "game/Properties/RacePropertiesSO.h"

namespace Scenes {

struct MainSceneSettings {
    // Stand-in races instead of the content's.
    bool standInRaces = false;
    int raceCount = 3;  // stand-in races in GameCore's list, when no definitions are given
    // The stand-in races' definitions for the garage's list (names, prices, laps), in list order; each
    // stand-in race is named after its definition. Empty: `raceCount` free races "RACE 1", "RACE 2"...
    std::vector<Properties::RaceRef> standInRaceDefinitions;
    float raceSeconds = 4.0f;      // how long a stand-in race runs, in game seconds
    float tutorialSeconds = 4.0f;  // how long the stand-in tutorial runs
};

// The template of the whole scene; instantiate it once into an empty scene. Its root is the object
// holding GameCore.
engine::Template MainScene(MainSceneSettings settings = {});

// The stand-in race template: a root named `title` with a canvas showing it.
engine::Template PlaceholderRaceTemplate(const std::string& title, float seconds, bool isTutorial);

}  // namespace Scenes
