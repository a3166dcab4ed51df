/*
 * Assembles the race interface under one canvas and hands its widgets to the views that drive
 * them. BuildRaceHud makes the layer for the car labels first and then the other parts, whose
 * occupied rectangles gather in one Blockers object. At the end that list goes into the
 * CarLabelLayout, so that the labels can keep clear of those places. BuildCarLabel runs later,
 * once for a car, and finds the label layer by its name in the finished tree.
 */
#include "game/Scenes/RaceHud.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CornerCutPanel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/ProgressRing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game/DriverPortraits.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/Views/CarHUD.h"
#include "game/Racing/Car/Views/CarLabelLayout.h"
#include "game/Racing/Views/RaceView.h"
#include "game/Racing/Views/StandingElementView.h"
#include "game/Racing/Views/StandingsView.h"
#include "game/Racing/Views/StartLigthView.h"
#include "game/Scenes/Minimap.h"
#include "game/Scenes/PauseMenu.h"
#include "game/Scenes/RaceHudParts.h"
#include "game/Scenes/RaceHudSprites.h"
#include "game/Scenes/ResultScreens.h"
#include "game/Scenes/UiKit.h"

namespace Scenes {

using engine::Color;
using engine::GameObject;
using engine::Ptr;
using engine::Vec2;
using namespace engine::ui;
using namespace hud;
using namespace Kit;

namespace {

constexpr float kRowHeight = 52.0f;
// Measured from row to row, so rows 52 high stand 6 units apart.
constexpr float kRowSpacing = 58.0f;
constexpr float kRowWidth = 304.0f;

// A tyre ring with the compound's short name inside (`alias`).
ProgressRing& Ring(GameObject& parent, Vec2 anchor, Vec2 pos, float size, Ptr<Text>& alias) {
    RectTransform& r = Element(parent, "TyreRing", anchor, pos, Vec2(size));
    ProgressRing& ring = r.gameObject().AddComponent<ProgressRing>();
    ring.SetColor(kDark);
    ring.SetThickness(size * 0.14f);
    ring.SetRaycastTarget(false);
    // Half the ring's size, 24 for a ring of 48, but never smaller than kMinFont.
    alias = Ptr<Text>(&Label(r.gameObject(), "Alias", "", kCentre, Vec2(0.0f), Vec2(size),
                             std::max(kMinFont, size * 0.5f), HorizontalAlign::Center));
    alias->SetBold(true);
    return ring;
}

// Makes a row with no parent, which the caller must attach. It serves both as the factory in the
// standings' template and for the row placed at build time, so the two cannot differ.
GameObject& BuildStandingRow(engine::Scene& scene) {
    RectTransform& r = CreateUiObject(scene, "Row");
    r.SetAnchor(kTopLeft);
    r.SetPivot(kTopLeft);
    r.SetAnchoredPosition(Vec2(0.0f, 0.0f));
    r.SetSize(Vec2(kRowWidth, kRowHeight));
    GameObject& row = r.gameObject();
    Image& back = row.AddComponent<Image>();
    back.SetSprite("panel_small");
    back.SetType(ImageType::Sliced);
    back.SetRaycastTarget(false);
    auto& view = row.AddComponent<Racing::Views::StandingElementView>();
    view._opColor = Color(0.06f, 0.08f, 0.12f, 0.82f);
    view._playerColor = kAccent;
    // The row starts in the opponents' colour; the view holds both colours for telling the
    // player's row apart.
    back.SetColor(view._opColor);
    view._placeText = Ptr<Text>(&Label(row, "Place", "1", kLeft, Vec2(6.0f, 0.0f), Vec2(48.0f, kRowHeight),
                                       kMinFont, HorizontalAlign::Center));
    view._placeText->SetBold(true);
    view._nameText = Ptr<Text>(&Label(row, "Name", "", kLeft, Vec2(62.0f, 0.0f), Vec2(120.0f, kRowHeight),
                                      kMinFont, HorizontalAlign::Left));
    Ptr<Text> alias;
    // Ring returns the ring itself and passes its inner text back through `alias`, so the view
    // gets both.
    view._tyreFill = Ptr<ProgressRing>(&Ring(row, kLeft, Vec2(190.0f, 0.0f), 48.0f, alias));
    view._tyreText = alias;
    Image& flag = Icon(row, "Finished", "flag_chequered", kLeft, Vec2(250.0f, 0.0f), Vec2(46.0f));
    // Only the image is switched off; its object stays active, and the view needs just the Image
    // pointer to show it.
    flag.SetEnabled(false);
    view._finished = Ptr<Image>(&flag);
    return row;
}

void BuildRaceInfo(GameObject& canvas, Blockers& blockers) {
    // The offset skips the pause button's place and a gap of 16, so the panel ends to the left of
    // it.
    Image& panel = Panel(canvas, "RaceView", kTopRight, Vec2(-(kEdge + kPauseSize + 16.0f), -kEdge),
                         Vec2(440.0f, kPauseSize), kPanel, Taps::Pass);
    GameObject& p = panel.gameObject();
    auto& view = p.AddComponent<Racing::Views::RaceView>();
    view._raceText = Ptr<Text>(&Label(p, "Race", "", kTop, Vec2(0.0f, -10.0f), Vec2(410.0f, 44.0f), kMinFont,
                                      HorizontalAlign::Center));
    view._raceText->SetColor(kDim);
    // The race's lap is its leader's; the player's own lap is on the player's card.
    Label(p, "LapCaption", "RACE LAP", kBottomLeft, Vec2(26.0f, 14.0f), Vec2(170.0f, 70.0f), kMinFont,
          HorizontalAlign::Left)
        .SetColor(kDim);
    view._lapText = Ptr<Text>(&Label(p, "Lap", "", kBottomRight, Vec2(-26.0f, 10.0f), Vec2(220.0f, 76.0f),
                                     64.0f, HorizontalAlign::Right));
    view._lapText->SetBold(true);
    blockers.elements.push_back(panel.rectTransform());

    // Places kept free for the pause button and the minimap.
    blockers.elements.push_back(&Element(canvas, "PauseSlot", kTopRight, Vec2(-kEdge), Vec2(kPauseSize)));
    // Lies one gap of 16 below the pause slot, with the same right edge. Its offsets must follow
    // kPauseSize as the panel's do.
    blockers.elements.push_back(&Element(canvas, "MinimapSlot", kTopRight,
                                         Vec2(-kEdge, -(kEdge + kPauseSize + 16.0f)), Vec2(kMinimapSize)));
}

void BuildStandings(GameObject& canvas, Blockers& blockers) {
    // Tall enough for ten rows: 10 * 58 = 580 units.
    RectTransform& r =
        Element(canvas, "Standings", kTopLeft, Vec2(kEdge, -kEdge), Vec2(kRowWidth, 10.0f * kRowSpacing));
    auto& view = r.gameObject().AddComponent<Racing::Views::StandingsView>();
    view._content = Ptr<engine::Transform>(&r.transform());
    view._rowTemplate =
        engine::Template{"StandingRow", [](engine::Scene& s) -> GameObject& { return BuildStandingRow(s); }};
    view._rowSpacing = kRowSpacing;
    BuildStandingRow(canvas.scene()).SetParent(&r.gameObject(), false);
    // The rows are registered instead of their container, whose fixed height would keep labels
    // away from empty space when there are fewer than ten.
    blockers.childrenOf.push_back(&r);
}

void BuildStartLights(GameObject& canvas, Blockers& blockers) {
    constexpr int kLamps = 5;
    // Between the standings and the lap counter on a 16:9 screen.
    constexpr float kLamp = 100.0f, kGap = 18.0f;
    // Five lamps with a gap before, between and after them: 5 * 100 + 6 * 18 = 608.
    const float width = kLamps * kLamp + (kLamps + 1) * kGap;
    Image& panel = Panel(canvas, "StartLights", kTop, Vec2(0.0f, 0.0f),
                         Vec2(width, kLamp + 2.0f * kGap + 20.0f), kPanel, Taps::Pass);
    auto& view = panel.gameObject().AddComponent<Racing::Views::StartLigthView>();
    view._gray = Color(0.22f, 0.23f, 0.26f, 1.0f);
    view._red = Color(1.0f, 0.12f, 0.1f, 1.0f);
    view._green = Color(0.15f, 1.0f, 0.3f, 1.0f);
    for (int i = 0; i < kLamps; ++i) {
        // Lamps start at 18, 136, 254, 372 and 490. The last ends at 590, which leaves the same
        // gap of 18 at the right.
        Image& lamp = Icon(panel.gameObject(), "Lamp " + std::to_string(i + 1), "hud_lamp", kLeft,
                           Vec2(kGap + (kLamp + kGap) * float(i), -6.0f), Vec2(kLamp), view._gray);
        // Stored from left to right, so an index into `_lights` is also the lamp's place in the
        // row.
        view._lights.emplace_back(&lamp);
    }
    blockers.elements.push_back(panel.rectTransform());
}

}  // namespace

GameObject& BuildRaceHud(engine::Scene& scene, GameObject& parent,
                         const std::vector<Properties::TyreRef>& tyres, bool tutorial) {
    // Comes before the widgets, which refer to their sprites by name.
    ProvideRaceHudSprites();
    GameObject& root = scene.CreateGameObject("RaceHUD", &parent);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().SetSortOrder(kRaceHudSortOrder);

    // The labels over the cars lie beneath everything else.
    RectTransform& labels = CreateUiObject(root, "Labels");
    labels.Stretch();
    auto& layout = labels.gameObject().AddComponent<Racing::Car::Views::CarLabelLayout>();

    Blockers blockers;
    BuildMinimap(root);
    // BuildMinimap is not given the blockers, so its rectangle is looked up by name. If no such
    // child is found, nothing is registered and the build goes on.
    if (GameObject* minimap = root.FindChild("Minimap"))
        if (auto* r = minimap->GetComponent<RectTransform>()) blockers.elements.push_back(r);
    BuildRaceInfo(root, blockers);
    BuildStandings(root, blockers);
    BuildPlayerPanel(root, tyres, tutorial, blockers);
    BuildStartLights(root, blockers);
    BuildQualiBanner(root, blockers);
    BuildGridScreen(root, tyres, blockers);
    BuildResults(root);
    // The results are registered in the same way, so these names must match those of the objects
    // BuildResults makes.
    for (const char* name : {"PlayerResultView", "ResultView"})
        if (GameObject* g = root.FindChild(name))
            if (auto* r = g->GetComponent<RectTransform>()) blockers.elements.push_back(r);
    if (tutorial) BuildTutorial(root, blockers);

    // The lists are copied once, after the last builder has run. A part that adds its rectangle
    // after this point would not reach the layout.
    for (RectTransform* r : blockers.elements) layout._avoid.emplace_back(r);
    for (RectTransform* r : blockers.childrenOf) layout._avoidChildren.emplace_back(r);
    // The pause goes under `parent`, beside this canvas, so its own sort order of 50 puts it above
    // this one's 10. Its button is not in the blockers itself; PauseSlot stands in for it.
    BuildPauseMenu(scene, parent);
    return root;
}

void BuildCarLabel(GameObject& car, GameObject& hud) {
    using Racing::Car::Views::CarHUD;
    // A car's label is split between two trees: the widgets go under the interface, the CarHUD
    // that drives them under the car. If the layer is not found, the label hangs directly from
    // `hud`.
    GameObject* labels = hud.FindChild("Labels");
    GameObject& holder = labels ? *labels : hud;
    // A car without a property manager, or with no driver set yet, still gets its label, but no
    // portrait is provided for it.
    if (auto* props = car.GetComponent<Racing::Car::CarPropertyManager>(); props && props->Driver)
        Game::ProvidePortrait(*props->Driver);

    constexpr float kHeight = 66.0f;
    RectTransform& label = Element(holder, "Label " + car.Name(), kCentre, Vec2(0.0f), Vec2(262.0f, kHeight));
    // With the pivot at the bottom centre, the label's position is the middle of its lower edge
    // and the label stands above that point.
    label.SetPivot(Vec2(0.5f, 0.0f));
    CornerCutPanel& back = label.gameObject().AddComponent<CornerCutPanel>();
    back.SetColor(Color(0.05f, 0.07f, 0.11f, 0.84f));
    back.SetRaycastTarget(false);
    // Faded in and out by the labels' layout; off until it first places the label.
    label.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    label.gameObject().GetComponent<CanvasGroup>()->SetAlpha(0.0f);
    label.gameObject().SetActive(false);

    // The view sits on a child of its own and reaches the label through the pointers set below;
    // these are the only link between the two trees.
    GameObject& owner = car.scene().CreateGameObject("HUD", &car);
    auto& hudView = owner.AddComponent<CarHUD>();
    hudView._label = Ptr<RectTransform>(&label);
    hudView._back = Ptr<CornerCutPanel>(&back);
    hudView._playerColor = kAccent;
    hudView._placementText = Ptr<Text>(&Label(label.gameObject(), "Place", "", kLeft, Vec2(10.0f, 0.0f),
                                              Vec2(52.0f, kHeight), 38.0f, HorizontalAlign::Center));
    hudView._placementText->SetBold(true);
    hudView._nameText = Ptr<Text>(&Label(label.gameObject(), "Name", "", kLeft, Vec2(66.0f, 0.0f),
                                         Vec2(120.0f, kHeight), 38.0f, HorizontalAlign::Left));
    hudView._nameText->SetColor(Color(0.9f, 0.92f, 0.95f, 1.0f));
    Ptr<Text> alias;
    hudView._tyreFill =
        Ptr<ProgressRing>(&Ring(label.gameObject(), kRight, Vec2(-10.0f, 0.0f), 50.0f, alias));
    hudView._tyreText = alias;  // Where the label has given way to another and stands off its car, a line
                                // leads down to the car.
    RectTransform& stem = Element(label.gameObject(), "Stem", kBottom, Vec2(0.0f), Vec2(5.0f, 10.0f));
    // Pinned by its top end to the label's lower edge, so a greater height makes the line grow
    // downwards only.
    stem.SetPivot(Vec2(0.5f, 1.0f));
    Image& line = stem.gameObject().AddComponent<Image>();
    line.SetColor(Color(1.0f, 1.0f, 1.0f, 0.75f));
    line.SetRaycastTarget(false);
    // Hidden at first, with a height of 10 that only serves as a start.
    stem.gameObject().SetActive(false);
    hudView._stem = Ptr<RectTransform>(&stem);
}

}  // namespace Scenes
