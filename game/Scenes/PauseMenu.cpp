#include "game/Scenes/PauseMenu.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game/PauseView.h"
#include "game/Scenes/RaceHudParts.h"
#include "game/Scenes/SettingsDrawer.h"
#include "game/Scenes/UiKit.h"

namespace Scenes {

using engine::Color;
using engine::GameObject;
using engine::Ptr;
using engine::Vec2;
using namespace engine::ui;
using namespace Kit;

namespace {

// Sizes in reference units (1920 x 1080). On a phone 390 CSS pixels high one unit is 0.361 CSS
// pixels: a thumb's 44 pixels are 122 units, and 12 pixels of text a font size of 34.
constexpr float kThumb = 122.0f;
constexpr float kMenuWidth = 620.0f;

const Color kPanel{0.06f, 0.07f, 0.09f, 0.97f};
const Color kButton{0.16f, 0.18f, 0.22f, 1.0f};
const Color kResume{0.96f, 0.55f, 0.12f, 1.0f};

// A menu button: its caption centred, `y` from the top of the panel.
Button& MenuButton(GameObject& panel, const std::string& name, const std::string& caption, float y,
                   float height, const Color& color, float fontSize) {
    Button& button = MakeButton(panel, name, caption, kTop, Vec2(0.0f, -y), Vec2(kMenuWidth - 80.0f, height),
                                color, fontSize);
    // The caption keeps 10 units clear of each side.
    button.gameObject().FindChild("Caption")->GetComponent<RectTransform>()->SetSize(
        Vec2(kMenuWidth - 100.0f, height));
    return button;
}

// The pause button: two bars on a dark square, a thumb wide.
Button& PauseButton(GameObject& canvas) {
    // In the place the race screen keeps for it, the top right corner above the minimap.
    Image& back = Box(canvas, "PauseButton", kTopRight, Vec2(-hud::kEdge), Vec2(hud::kPauseSize), kPanel);
    for (float x : {-18.0f, 18.0f}) {
        Box(back.gameObject(), "Bar", kCentre, Vec2(x, 0.0f), Vec2(20.0f, 58.0f), Color(1.0f), Taps::Pass);
    }
    return back.gameObject().AddComponent<Button>();
}

}  // namespace

GameObject& BuildPauseMenu(engine::Scene& scene, GameObject& raceRoot) {
    GameObject& root = scene.CreateGameObject("PauseMenu", &raceRoot);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().SetSortOrder(kPauseSortOrder);
    auto& view = root.AddComponent<PauseView>();
    view._pauseButton = Ptr<Button>(&PauseButton(root));

    // The menu: a dimmed race behind a panel in the middle. The dim takes the taps that miss the
    // panel, so nothing of the race screen below can be pressed.
    RectTransform& menu = CreateUiObject(root, "Menu");
    menu.Stretch();
    menu.SetIgnoresSafeArea(true);  // the dim covers the whole screen; the panel is centred in it
    menu.gameObject().AddComponent<Image>().SetColor(Color(0.0f, 0.0f, 0.0f, 0.55f));
    const float height = 96.0f + 3.0f * (kThumb + 24.0f) + 24.0f + kThumb + 40.0f;
    Image& panel = Box(menu.gameObject(), "Panel", kCentre, Vec2(0.0f), Vec2(kMenuWidth, height), kPanel);
    GameObject& p = panel.gameObject();
    Paragraph(p, "Title", "PAUSED", kTop, Vec2(0.0f, -20.0f), Vec2(kMenuWidth, 76.0f), 64.0f).SetBold(true);

    float y = 96.0f + 24.0f;
    view._resumeButton = Ptr<Button>(&MenuButton(p, "Resume", "RESUME", y, kThumb, kResume, 48.0f));
    y += kThumb + 24.0f;
    view._restartButton = Ptr<Button>(&MenuButton(p, "Restart", "RESTART RACE", y, kThumb, kButton, 40.0f));
    y += kThumb + 24.0f;
    view._garageButton = Ptr<Button>(&MenuButton(p, "Garage", "BACK TO GARAGE", y, kThumb, kButton, 40.0f));
    y += kThumb + 24.0f;
    // The sound and haptics toggles: the garage's settings drawer, opening to the right of its gear.
    RectTransform& row = Element(p, "SettingsRow", kTop, Vec2(0.0f, -y), Vec2(kMenuWidth - 80.0f, kThumb));
    BuildSettingsDrawer(
        row.gameObject(),
        {.anchor = kLeft, .position = Vec2(0.0f), .opens = Vec2(1.0f, 0.0f), .size = kThumb, .gap = 24.0f});

    menu.gameObject().SetActive(false);
    view._menu = Ptr<GameObject>(&menu.gameObject());
    return root;
}

}  // namespace Scenes
