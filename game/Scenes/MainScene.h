#pragma once
// The builder of the game's one scene: the save store, the game controller with its analytics adapter,
// the garage set and its canvas, and the top layer (GameView) with the screen cover. Until the real
// races and garage exist it carries stand-ins: a garage canvas with a title, the money and a RACE
// button, a tutorial and races that show their title and end themselves after a few seconds.
//
// Object paths a tester can rely on: "GarageCanvas/Title", "GarageCanvas/Money",
// "GarageCanvas/RaceButton", "GameView/Overlay"; a race copy is a root named after its title.

#include "engine/core/Scene.h"

namespace Scenes {

struct MainSceneSettings {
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
