#pragma once
// RaceTemplates: the builders of the race templates, one per race definition of the content (the
// tutorial is one of them). A race copy holds the track with its pit lane and boxes, the field of cars
// (the first CarCount cars and drivers of the content, the player's first), the race controller and
// its installer, the cameras (the race camera behind the player's car, the qualifying camera, the end
// camera and one per pit box), the qualifying car on the track spline (with its engine sound), each
// driver's pit box with its crew and its name board, the trackside marshals, and the race interface.
//
// The templates read the catalog when they are instantiated, so a template made once serves every race
// of the run.

#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "game/Content/Catalog.h"
#include "game/Properties/RacePropertiesSO.h"

class GameCore;

namespace Scenes {

struct RaceTemplateSettings {
    // The qualifying car's speed along the track, world units per second.
    float QualiSpeed = 34.0f;
    // How far behind the finish line the qualifying car waits, as a share of the lap.
    double QualiStartBehind = 0.02;
    // Builds the race interface. A race without one still runs, but nobody can press start on its
    // grid screen: only the tutorial (which has none) or a caller that starts the race itself.
    bool WithHud = true;
    // Every car's follow speed along the pit lane and the box splines, world units per second.
    float PitSpeed = 8.0f;
};

// The template of `race` (a definition of `catalog`, or a copy of one with other figures).
engine::Template RaceTemplate(Content::CatalogRef catalog, Properties::RaceRef race, RaceTemplateSettings settings = {});

// The tutorial's template and the garage's races' templates, in the garage's order.
struct RaceTemplateSet {
    engine::Template Tutorial;
    std::vector<engine::Template> Races;
};
RaceTemplateSet MakeRaceTemplates(const Content::CatalogRef& catalog, const RaceTemplateSettings& settings = {});

// Gives the game controller the catalog's tutorial and races.
void InstallRaceTemplates(GameCore& core, const Content::CatalogRef& catalog);

}  // namespace Scenes
