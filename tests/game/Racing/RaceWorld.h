#pragma once
// A whole race from the shipped content, made from its race template, for the tests of the race flow,
// the pit stops and the golden race. A race definition is copied so a test may shorten it (fewer cars,
// fewer laps) without touching the shared one.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/Content/ContentLoader.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Race.h"
#include "game/Racing/RaceInstaller.h"
#include "game/Racing/RaceStartView.h"
#include "game/Scenes/RaceTemplates.h"

namespace racetest {

inline const Content::CatalogRef& Catalog() {
    static const Content::CatalogRef catalog = Content::ContentLoader::Load();
    return catalog;
}

// A copy of the catalog's race `name` (the tutorial when `name` is empty).
inline Properties::RaceRef RaceCopy(const std::string& name, int laps = -1, int cars = -1) {
    Properties::RaceRef original = name.empty() ? Catalog()->Tutorial() : Catalog()->FindRace(name);
    EXPECT_TRUE(original) << "no race " << name;
    auto copy = std::make_shared<Properties::RacePropertiesSO>(*original);
    if (laps > 0) copy->LapCount = laps;
    if (cars > 0) copy->CarCount = cars;
    return copy;
}

struct RaceWorld {
    explicit RaceWorld(Properties::RaceRef race, Scenes::RaceTemplateSettings settings = {}) : def(std::move(race)) {
        root = &scene.Instantiate(Scenes::RaceTemplate(Catalog(), def, settings));
        installer = root->GetComponentInChildren<Racing::RaceInstaller>(true);
    }

    void Step(int frames = 1) { scene.StepFrames(frames, kDt); }
    // Steps until `done` holds or `seconds` have passed (real seconds of frames, so that a game held
    // by a tutorial prompt ends the wait too); true when it held.
    template <class Fn>
    bool StepUntil(Fn done, double seconds) {
        const double until = scene.clock().unscaledTime + seconds;
        while (!done()) {
            if (scene.clock().unscaledTime > until) return false;
            scene.Step(kDt);
        }
        return true;
    }
    // A tap of the primary pointer in the screen's corner, away from every control: what lets go of a
    // tutorial prompt.
    void TapAside() {
        scene.input().PointerDown(engine::Vec2(1.0f));
        scene.input().PointerUp(engine::Vec2(1.0f));
        Step();
    }

    Racing::Race& race() const { return *installer->GetRace(); }
    Racing::Car::CarStateManager& player() const { return *installer->PlayerCar(); }
    Racing::RaceStartView* grid() const { return root->GetComponentInChildren<Racing::RaceStartView>(true); }
    // Presses the grid screen's start button.
    void PressStart() const { grid()->_start->Click(); }

    static constexpr float kDt = 1.0f / 60.0f;
    engine::Scene scene;
    Properties::RaceRef def;
    engine::GameObject* root = nullptr;
    Racing::RaceInstaller* installer = nullptr;
};

}  // namespace racetest
