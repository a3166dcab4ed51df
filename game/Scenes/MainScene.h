#pragma once
// The builder of the game's one scene: the save store, the game controller with its analytics adapter,
// the main camera, the garage set (a car on a turntable under the garage camera) and its canvas, the
// content's tutorial and races, and the top layer (GameView: the money counter, the coin burst and the
// screen cover, GameViewCanvas.h). Until the real
// garage interface exists its canvas is a stand-in with a title, the money and a RACE button. For
// tests of the flow around the races, stand-in races that show their title and end themselves after a
// few seconds can take the real ones' place.
//
// Object paths a tester can rely on: "GarageCanvas/Title", "GarageCanvas/Money",
// "GarageCanvas/RaceButton", "GameView/Overlay", "GameView/MoneyCounter/Money"; a race copy is a root named
// after its title.

#include "engine/core/Scene.h"

namespace Scenes {

struct MainSceneSettings {
    // Stand-in races instead of the content's.
    bool standInRaces = false;
    int raceCount = 3;             // stand-in races in GameCore's list
    float raceSeconds = 4.0f;      // how long a stand-in race runs, in game seconds
    float tutorialSeconds = 4.0f;  // how long the stand-in tutorial runs
};

// The template of the whole scene; instantiate it once into an empty scene. Its root is the object
// holding GameCore.
engine::Template MainScene(MainSceneSettings settings = {});

// The stand-in race template: a root named `title` with a canvas showing it.
engine::Template PlaceholderRaceTemplate(const std::string& title, float seconds, bool isTutorial);

}  // namespace Scenes
