#include "game/Scenes/MainScene.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Content/ContentLoader.h"
#include "game/Game/AudioManager.h"
#include "game/Game/GameCore.h"
#include "game/Game/SaveNoticeView.h"
#include "game/Scenes/GameViewCanvas.h"
#include "game/Scenes/GarageScreen.h"
#include "game/Scenes/PlaceholderRace.h"
#include "game/Scenes/RaceTemplates.h"
#include "game/Scenes/UiKit.h"
#include "game/Vorlo/Data/VorloDataManager.h"
#include "game/Vorlo/Services/OstrelAnalytics.h"
#include "game/Vorlo/Views/GameSettings.h"

namespace Scenes {

namespace ui = engine::ui;
using engine::Vec2;

namespace {

// Draw order of the screens: the garage at the bottom, a race above it, the cover over everything.
constexpr int kGarageOrder = 0;
constexpr int kRaceOrder = 10;
constexpr int kTopOrder = 100;

engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int order) {
    engine::GameObject& g = scene.CreateGameObject(name);
    g.AddComponent<ui::Canvas>().SetSortOrder(order);
    return g;
}

// The stand-in races' definitions for the garage's list: open from the start, free, one lap.
std::vector<Properties::RaceRef> StandInRaces(int count) {
    std::vector<Properties::RaceRef> races;
    for (int i = 0; i < count; ++i) {
        auto race = std::make_shared<Properties::RacePropertiesSO>();
        race->Name = "RACE " + std::to_string(i + 1);
        race->LapCount = 1;
        race->Icon = "flag_chequered";
        race->DefaultUnlocked = true;
        races.push_back(std::move(race));
    }
    return races;
}

}  // namespace

engine::Template PlaceholderRaceTemplate(const std::string& title, float seconds, bool isTutorial) {
    return {title, [=](engine::Scene& scene) -> engine::GameObject& {
                engine::GameObject& root = MakeCanvas(scene, title, kRaceOrder);
                Kit::Paragraph(root, "Title", title, Kit::kTop, Vec2(0.0f, -80.0f), Vec2(1200.0f, 120.0f),
                               72.0f)
                    .SetBold(true);
                auto& race = root.AddComponent<PlaceholderRace>();
                race.Title = title;
                race.Duration = seconds;
                race.IsTutorial = isTutorial;
                return root;
            }};
}

engine::Template MainScene(MainSceneSettings settings) {
    return {"Main", [settings](engine::Scene& scene) -> engine::GameObject& {
                // The store first: its Awake loads the save before GameCore's makes the profile.
                scene.CreateGameObject("VorloDataManager").AddComponent<Vorlo::Data::VorloDataManager>();
                // The interface sounds, for the garage and the races alike.
                BuildAudioManager(scene);

                // The screen's camera: it shows whichever virtual camera is live, the garage's or a
                // race's.
                engine::GameObject& view = scene.CreateGameObject("Main Camera");
                view.SetTag("MainCamera");
                engine::Camera& camera = view.AddComponent<engine::Camera>();
                camera.fieldOfView = 40.0f;
                camera.farClip = 900.0f;

                // The garage: its set, its interface and the deal of the chosen looks.
                const Content::CatalogRef catalog = Content::ContentLoader::Shared();
                std::vector<Properties::RaceRef> races = catalog->GarageRaces();
                if (settings.standInRaces)
                    races = settings.standInRaceDefinitions.empty() ? StandInRaces(settings.raceCount)
                                                                    : settings.standInRaceDefinitions;
                const GarageObjects garage = BuildGarage(scene, *catalog, races, kGarageOrder);

                engine::GameObject& top = BuildGameViewCanvas(scene, kTopOrder);
                BuildSaveNotice(top);

                engine::GameObject& coreObject = scene.CreateGameObject("GameCore");
                coreObject.AddComponent<Vorlo::Services::OstrelAnalytics>();
                GameCore& core = coreObject.AddComponent<GameCore>();
                // After the profile: the settings' two keys follow its nine in a new save.
                coreObject.AddComponent<Vorlo::Views::GameSettings>();
                if (settings.standInRaces) {
                    core._tutorial = PlaceholderRaceTemplate("TUTORIAL", settings.tutorialSeconds, true);
                    for (const Properties::RaceRef& race : races)
                        core._racePrefabs.push_back(
                            PlaceholderRaceTemplate(race->Name, settings.raceSeconds, false));
                } else {
                    InstallRaceTemplates(core, catalog);
                }
                core._garage = garage.Set;
                core._garageCanvas = garage.Canvas;
                return coreObject;
            }};
}

}  // namespace Scenes
