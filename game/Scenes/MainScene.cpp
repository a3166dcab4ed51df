#include "game/Scenes/MainScene.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game/GameCore.h"
#include "game/Game/GameView.h"
#include "game/Scenes/PlaceholderGarage.h"
#include "game/Scenes/PlaceholderRace.h"
#include "game/Vorlo/Data/VorloDataManager.h"
#include "game/Vorlo/Services/OstrelAnalytics.h"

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

// A label at `anchor` of its parent, `pos` from it.
ui::Text& MakeLabel(engine::GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor,
                    Vec2 pos, Vec2 size, float fontSize) {
    ui::RectTransform& rect = ui::CreateUiObject(parent, name);
    rect.SetAnchor(anchor);
    rect.SetPivot(anchor);
    rect.SetAnchoredPosition(pos);
    rect.SetSize(size);
    ui::Text& label = rect.gameObject().AddComponent<ui::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(ui::HorizontalAlign::Center, ui::VerticalAlign::Middle);
    return label;
}

ui::Button& MakeButton(engine::GameObject& parent, const std::string& name, const std::string& text,
                       Vec2 anchor, Vec2 pos, Vec2 size) {
    ui::RectTransform& rect = ui::CreateUiObject(parent, name);
    rect.SetAnchor(anchor);
    rect.SetAnchoredPosition(pos);
    rect.SetSize(size);
    rect.gameObject().AddComponent<ui::Image>().SetColor(engine::Rgba(214, 40, 40));
    ui::Button& button = rect.gameObject().AddComponent<ui::Button>();
    ui::Text& label = MakeLabel(rect.gameObject(), "Label", text, Vec2(0.5f), Vec2(0.0f), size, 56.0f);
    label.SetBold(true);
    label.rectTransform()->Stretch();
    return button;
}

}  // namespace

engine::Template PlaceholderRaceTemplate(const std::string& title, float seconds, bool isTutorial) {
    return {title, [=](engine::Scene& scene) -> engine::GameObject& {
                engine::GameObject& root = MakeCanvas(scene, title, kRaceOrder);
                MakeLabel(root, "Title", title, Vec2(0.5f, 1.0f), Vec2(0.0f, -80.0f), Vec2(1200.0f, 120.0f),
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

                engine::GameObject& garage = scene.CreateGameObject("Garage");

                engine::GameObject& garageCanvas = MakeCanvas(scene, "GarageCanvas", kGarageOrder);
                MakeLabel(garageCanvas, "Title", "GARAGE", Vec2(0.5f, 1.0f), Vec2(0.0f, -60.0f),
                          Vec2(900.0f, 120.0f), 80.0f)
                    .SetBold(true);
                ui::Text& money =
                    MakeLabel(garageCanvas, "Money", PlaceholderGarage::MoneyText(0), Vec2(1.0f, 1.0f),
                              Vec2(-60.0f, -60.0f), Vec2(500.0f, 100.0f), 56.0f);
                ui::Button& race = MakeButton(garageCanvas, "RaceButton", "RACE", Vec2(0.5f, 0.0f),
                                              Vec2(0.0f, 200.0f), Vec2(420.0f, 150.0f));
                auto& placeholder = garageCanvas.AddComponent<PlaceholderGarage>();
                placeholder._money = &money;
                placeholder._raceButton = &race;

                engine::GameObject& top = MakeCanvas(scene, "GameView", kTopOrder);
                ui::RectTransform& overlayRect = ui::CreateUiObject(top, "Overlay");
                overlayRect.Stretch();
                ui::Image& overlay = overlayRect.gameObject().AddComponent<ui::Image>();
                overlay.SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
                overlay.SetRaycastTarget(false);
                top.AddComponent<GameView>()._overlay = &overlay;

                engine::GameObject& coreObject = scene.CreateGameObject("GameCore");
                coreObject.AddComponent<Vorlo::Services::OstrelAnalytics>();
                GameCore& core = coreObject.AddComponent<GameCore>();
                core._tutorial = PlaceholderRaceTemplate("TUTORIAL", settings.tutorialSeconds, true);
                for (int i = 0; i < settings.raceCount; ++i)
                    core._racePrefabs.push_back(PlaceholderRaceTemplate("RACE " + std::to_string(i + 1),
                                                                        settings.raceSeconds, false));
                core._garage = &garage;
                core._garageCanvas = &garageCanvas;
                return coreObject;
            }};
}

}  // namespace Scenes
