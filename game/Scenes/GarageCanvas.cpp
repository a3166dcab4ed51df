/*
 * Assembles the garage's interface under one canvas: first the three panels, then the strip, the
 * settings drawer and the title. The cameras of the set go to the panels, and the content goes to
 * those that list races or swatches. The PanelManager is added last because it takes pointers to
 * the strip, its buttons and the finished panels.
 */
#include "game/Scenes/GarageCanvas.h"

#include "engine/ui/Canvas.h"
#include "game/Garage/PanelManager.h"
#include "game/Scenes/GaragePanels.h"
#include "game/Scenes/SettingsDrawer.h"
#include "game/Scenes/UiKit.h"

namespace Scenes {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Ptr;
using engine::Vec2;

namespace {

// A strip button: a rounded panel with an icon on its left and a bold label.
ui::Button& StripButton(GameObject& strip, const std::string& name, const std::string& text,
                        const std::string& sprite, float x, const engine::Color& color) {
    ui::Button& b =
        Kit::TextButton(strip, name, text, Kit::kCentre, Vec2(x, 0.0f), Vec2(460.0f, 150.0f), color, 52.0f);
    // Narrowed by 120 and pushed 50 to the right, the caption stays clear of the icon at the
    // button's left end.
    if (ui::Text* label = Kit::ButtonLabel(b)) {
        label->rectTransform()->SetSizeDelta(Vec2(-120.0f, 0.0f));
        label->rectTransform()->SetAnchoredPosition(Vec2(50.0f, 0.0f));
    }
    Kit::Icon(b.gameObject(), "Icon", sprite, Kit::kLeft, Vec2(26.0f, 0.0f), Vec2(96.0f));
    return b;
}

}  // namespace

GameObject& BuildGarageCanvas(engine::Scene& scene, const GarageContent& content, const GarageSetObjects& set,
                              int sortOrder) {
    GameObject& canvas = scene.CreateGameObject("GarageCanvas");
    canvas.AddComponent<ui::Canvas>().SetSortOrder(sortOrder);

    // The panels first: the strip and the top bar draw over a panel on its way in or out.
    auto& races = BuildRacePanel(canvas, content, set.RaceCam);
    auto& upgrades = BuildUpgradePanel(canvas, set.UpgradeCam);
    auto& customize = BuildCustomizePanel(canvas, content, set.CustomizeCam);

    // The strip's centre rests 200 above the bottom edge while in view.
    ui::RectTransform& strip = ui::CreateUiObject(canvas, "Strip");
    strip.SetAnchor(Vec2(0.5f, 0.0f));
    strip.SetPivot(Vec2(0.5f));
    // Wide enough for three buttons of 460 centred at -500, 0 and 500: the gaps are 40 and the
    // outer edges fall 730 from the middle, 1460 in all.
    strip.SetSize(Vec2(1460.0f, 170.0f));
    // The manager's own constant, so that the strip starts at the height the manager counts as
    // shown.
    strip.SetAnchoredPosition(Vec2(0.0f, Garage::PanelManager::kShownY));
    ui::Button& race =
        StripButton(strip.gameObject(), "Race", "RACE", "flag_chequered", -500.0f, garage::kRed);
    ui::Button& upgrade =
        StripButton(strip.gameObject(), "Upgrades", "UPGRADES", "wrench", 0.0f, garage::kCardColor);
    ui::Button& dress =
        StripButton(strip.gameObject(), "Customize", "CUSTOMIZE", "portrait", 500.0f, garage::kCardColor);

    BuildSettingsDrawer(canvas, SettingsDrawerLayout{});
    Kit::Paragraph(canvas, "Title", "GARAGE", Kit::kTopLeft, Vec2(200.0f, -40.0f), Vec2(600.0f, 130.0f),
                   76.0f, ui::HorizontalAlign::Left)
        .SetBold(true);

    auto& manager = canvas.AddComponent<Garage::PanelManager>();
    manager._buttonPanel = Ptr<ui::RectTransform>(&strip);
    // An entry pairs a strip button with the panel it opens; the shared base type lets one list
    // hold three different panels.
    manager._panels = {
        {Ptr<ui::Button>(&race), Ptr<Garage::PanelBase>(&races)},
        {Ptr<ui::Button>(&upgrade), Ptr<Garage::PanelBase>(&upgrades)},
        {Ptr<ui::Button>(&dress), Ptr<Garage::PanelBase>(&customize)},
    };
    return canvas;
}

}  // namespace Scenes
