#include "game/Scenes/MainScene.h"

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Scenery.h"
#include "engine/render/VehicleModels.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Content/ContentLoader.h"
#include "game/Game/GameCore.h"
#include "game/Game/GameView.h"
#include "game/Scenes/PlaceholderGarage.h"
#include "game/Scenes/PlaceholderRace.h"
#include "game/Scenes/RaceTemplates.h"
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

// Turns its object slowly about the vertical, on unscaled time (the garage's car on its turntable).
class Turntable : public engine::Component {
public:
    float DegreesPerSecond = 12.0f;

protected:
    void Update() override {
        _yaw += DegreesPerSecond * engine::Time::UnscaledDeltaTime();
        transform().SetLocalEulerAngles(engine::Vec3(0.0f, _yaw, 0.0f));
    }

private:
    float _yaw = 0.0f;
};

engine::GameObject& Drawn(engine::Scene& scene, const std::string& name, engine::GameObject& parent,
                          const engine::MeshPtr& mesh, std::vector<engine::MaterialPtr> materials) {
    engine::GameObject& g = scene.CreateGameObject(name, &parent);
    g.AddComponent<engine::MeshRenderer>(mesh, std::move(materials));
    return g;
}

// The garage set, far from where the races' tracks lie: a floor, the garage behind it, its own light
// and a car turning on a turntable, looked at by the garage camera. It lives under `garage`, which is
// hidden during a race, taking its light and camera with it.
void BuildGarageSet(engine::Scene& scene, engine::GameObject& garage) {
    using engine::Vec3;
    garage.transform().SetPosition(Vec3(0.0f, 0.0f, -5000.0f));

    engine::GameObject& sun = scene.CreateGameObject("Garage Light", &garage);
    sun.transform().SetRotation(engine::LookRotation(glm::normalize(Vec3(-0.45f, -0.7f, -0.55f))));
    sun.AddComponent<engine::Light>().intensity = 1.0f;

    Drawn(scene, "Grass", garage, engine::GroundMesh(Vec3(0.0f, -0.05f, 0.0f), 400.0f), {engine::GrassMaterial()});
    static const engine::MeshPtr floor = [] {
        engine::MeshBuilder b;
        b.SetColor(engine::Rgba(78, 82, 90));
        b.Box(Vec3(0.0f, -0.04f, 2.0f), Vec3(18.0f, 0.08f, 18.0f));
        b.SetColor(engine::Rgba(236, 176, 36));
        b.Cylinder(Vec3(0.0f, 0.02f, 0.0f), engine::Axis::Y, 3.4f, 0.06f, 40);
        b.SetColor(engine::Rgba(40, 42, 48));
        b.Cylinder(Vec3(0.0f, 0.05f, 0.0f), engine::Axis::Y, 3.1f, 0.06f, 40);
        return b.Build("GarageFloor");
    }();
    Drawn(scene, "Floor", garage, floor, {engine::PaintedMaterial()});
    engine::GameObject& shed = Drawn(scene, "Shed", garage, engine::ShedMesh(16.0f, 10.0f, 6.0f, engine::Rgba(120, 134, 160)),
                                     {engine::PaintedMaterial()});
    shed.transform().SetLocalPosition(Vec3(0.0f, 0.0f, -2.5f));

    engine::GameObject& table = scene.CreateGameObject("Turntable", &garage);
    table.transform().SetLocalPosition(Vec3(0.0f, 0.08f, 0.0f));
    table.AddComponent<Turntable>();
    engine::MaterialPtr paint = engine::Material::Create("Livery", engine::Color(1.0f));
    paint->smoothness = 0.7f;
    paint->SetTexture(engine::Material::kBaseMap,
                      engine::LiveryTexture(engine::Rgba(214, 30, 40), engine::Rgba(250, 250, 250), 1));
    Drawn(scene, "Body", table, engine::SingleSeaterBodyMesh(), {paint});
    engine::MaterialPtr rubber = engine::Material::Create("Rubber", engine::Color(1.0f));
    engine::MaterialPtr band = engine::Material::Create("TyreBand", engine::Rgba(232, 38, 46));
    const Vec3 wheels[] = {{-0.86f, 0.34f, 1.45f}, {0.86f, 0.34f, 1.45f}, {-0.86f, 0.34f, -1.38f}, {0.86f, 0.34f, -1.38f}};
    for (int i = 0; i < 4; ++i) {
        engine::GameObject& w = Drawn(scene, "Wheel", table, engine::SingleSeaterWheelMesh(), {rubber, band});
        w.transform().SetLocalPosition(wheels[i]);
        if (i >= 2) w.transform().SetLocalScale(Vec3(1.15f, 1.04f, 1.04f));
    }
    engine::GameObject& helmet = Drawn(scene, "Driver", table, engine::HelmetMesh(),
                                       {engine::Material::Create("Driver", engine::Rgba(47, 128, 237))});
    helmet.transform().SetLocalPosition(Vec3(0.0f, 0.74f, 0.02f));

    // The view: from in front and a little above, the car a touch above the screen's middle so the
    // RACE button below it stays clear.
    engine::GameObject& view = scene.CreateGameObject("Garage Camera", &garage);
    view.transform().SetLocalPosition(Vec3(3.6f, 3.0f, 8.4f));
    auto& camera = view.AddComponent<engine::VirtualCamera>();
    camera.SetLookAt(&table.transform());
    camera.SetLookAtOffset(Vec3(0.0f, -0.3f, 0.0f));
    camera.SetFieldOfView(40.0f);
    camera.SetPriority(5);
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

                // The screen's camera: it shows whichever virtual camera is live, the garage's or a
                // race's.
                engine::GameObject& view = scene.CreateGameObject("Main Camera");
                view.SetTag("MainCamera");
                engine::Camera& camera = view.AddComponent<engine::Camera>();
                camera.fieldOfView = 40.0f;
                camera.farClip = 900.0f;

                engine::GameObject& garage = scene.CreateGameObject("Garage");
                BuildGarageSet(scene, garage);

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
                overlayRect.SetIgnoresSafeArea(true);  // the cover hides the whole screen
                ui::Image& overlay = overlayRect.gameObject().AddComponent<ui::Image>();
                overlay.SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
                overlay.SetRaycastTarget(false);
                top.AddComponent<GameView>()._overlay = &overlay;

                engine::GameObject& coreObject = scene.CreateGameObject("GameCore");
                coreObject.AddComponent<Vorlo::Services::OstrelAnalytics>();
                GameCore& core = coreObject.AddComponent<GameCore>();
                if (settings.standInRaces) {
                    core._tutorial = PlaceholderRaceTemplate("TUTORIAL", settings.tutorialSeconds, true);
                    for (int i = 0; i < settings.raceCount; ++i)
                        core._racePrefabs.push_back(PlaceholderRaceTemplate("RACE " + std::to_string(i + 1),
                                                                            settings.raceSeconds, false));
                } else {
                    InstallRaceTemplates(core, Content::ContentLoader::Shared());
                }
                core._garage = &garage;
                core._garageCanvas = &garageCanvas;
                return coreObject;
            }};
}

}  // namespace Scenes
