#include "game/Scenes/RaceHud.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CornerCutPanel.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/ProgressRing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Racing/Car/Views/BoostButton.h"
#include "game/Racing/Car/Views/CarHUD.h"
#include "game/Racing/Car/Views/DriverMessageView.h"
#include "game/Racing/Car/Views/KOButton.h"
#include "game/Racing/Car/Views/PitButton.h"
#include "game/Racing/Car/Views/PlayerCarView.h"
#include "game/Racing/RaceStartView.h"
#include "game/Racing/TyreLifetimeCalc.h"
#include "game/Racing/Views/PlayerResultView.h"
#include "game/Racing/Views/RaceView.h"
#include "game/Racing/Views/ResultView.h"
#include "game/Racing/Views/ResultViewElement.h"
#include "game/Racing/Views/StandingElementView.h"
#include "game/Racing/Views/StandingsView.h"
#include "game/Racing/Views/StartLigthView.h"
#include "game/Scenes/PauseMenu.h"

namespace Scenes {

using engine::Color;
using engine::GameObject;
using engine::Ptr;
using engine::Vec2;
using namespace engine::ui;

namespace {

const Color kPanel{0.06f, 0.07f, 0.09f, 0.85f};
const Color kDark{0.14f, 0.15f, 0.18f, 1.0f};
const Color kOrange{0.96f, 0.55f, 0.12f, 1.0f};
[[maybe_unused]] const Color kRed{0.85f, 0.16f, 0.16f, 1.0f};
const Color kAccent{0.09f, 0.55f, 0.95f, 1.0f};

const Vec2 kCentre{0.5f, 0.5f};
const Vec2 kTopLeft{0.0f, 1.0f};
const Vec2 kTopRight{1.0f, 1.0f};
const Vec2 kTop{0.5f, 1.0f};
const Vec2 kBottom{0.5f, 0.0f};
const Vec2 kLeft{0.0f, 0.5f};

// An element placed by one anchor point (which is also its pivot), an offset and a size.
RectTransform& Element(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    RectTransform& r = CreateUiObject(parent, name);
    r.SetAnchor(anchor);
    r.SetPivot(anchor);
    r.SetAnchoredPosition(pos);
    r.SetSize(size);
    return r;
}

Image& Box(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size, const Color& color) {
    RectTransform& r = Element(parent, name, anchor, pos, size);
    Image& image = r.gameObject().AddComponent<Image>();
    image.SetColor(color);
    return image;
}

// A bar that empties from the right.
Image& Bar(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const Color& color) {
    Image& bar = Box(parent, name, kLeft, pos, size, color);
    bar.SetType(ImageType::Filled);
    bar.SetFillMethod(FillMethod::Horizontal);
    bar.SetRaycastTarget(false);
    return bar;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 pos, Vec2 size,
            float fontSize, HorizontalAlign align = HorizontalAlign::Left) {
    RectTransform& r = Element(parent, name, anchor, pos, size);
    Text& label = r.gameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(align, VerticalAlign::Middle);
    label.SetWordWrap(false);
    return label;
}

// A button with its own image and a centred caption as its first child.
Button& MakeButton(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor, Vec2 pos,
                   Vec2 size, const Color& color, float fontSize = 34.0f) {
    Image& image = Box(parent, name, anchor, pos, size, color);
    Button& button = image.gameObject().AddComponent<Button>();
    Text& text = Label(image.gameObject(), "Caption", caption, kCentre, Vec2(0.0f), size, fontSize,
                       HorizontalAlign::Center);
    text.SetBold(true);
    return button;
}

// A tyre ring with the compound's short name inside.
ProgressRing& Ring(GameObject& parent, Vec2 anchor, Vec2 pos, float size, Ptr<Text>& alias) {
    RectTransform& r = Element(parent, "TyreRing", anchor, pos, Vec2(size));
    ProgressRing& ring = r.gameObject().AddComponent<ProgressRing>();
    ring.SetColor(kDark);
    ring.SetThickness(size * 0.14f);
    ring.SetRaycastTarget(false);
    alias = Ptr<Text>(&Label(r.gameObject(), "Alias", "", kCentre, Vec2(0.0f), Vec2(size), size * 0.5f,
                             HorizontalAlign::Center));
    return ring;
}

GameObject& BuildStandingRow(engine::Scene& scene) {
    RectTransform& r = CreateUiObject(scene, "Row");
    r.SetAnchor(kTopLeft);
    r.SetPivot(kTopLeft);
    r.SetAnchoredPosition(Vec2(10.0f, -10.0f));
    r.SetSize(Vec2(340.0f, 50.0f));
    GameObject& row = r.gameObject();
    Image& back = row.AddComponent<Image>();
    back.SetRaycastTarget(false);
    auto& view = row.AddComponent<Racing::Views::StandingElementView>();
    back.SetColor(view._opColor);
    view._placeText = Ptr<Text>(&Label(row, "Place", "1", kLeft, Vec2(10.0f, 0.0f), Vec2(44.0f, 46.0f), 30.0f,
                                       HorizontalAlign::Center));
    view._nameText = Ptr<Text>(&Label(row, "Name", "", kLeft, Vec2(62.0f, 0.0f), Vec2(170.0f, 46.0f), 30.0f));
    Ptr<Text> alias;
    view._tyreFill = Ptr<ProgressRing>(&Ring(row, kLeft, Vec2(240.0f, 0.0f), 40.0f, alias));
    view._tyreText = alias;
    Image& flag = Box(row, "Finished", kLeft, Vec2(292.0f, 0.0f), Vec2(38.0f), Color(1.0f));
    flag.SetSprite("flag_finish");
    flag.SetRaycastTarget(false);
    flag.SetEnabled(false);
    view._finished = Ptr<Image>(&flag);
    return row;
}

GameObject& BuildResultRow(engine::Scene& scene) {
    RectTransform& r = CreateUiObject(scene, "Row");
    r.SetAnchor(kTop);
    r.SetPivot(kTop);
    r.SetAnchoredPosition(Vec2(0.0f, -110.0f));
    r.SetSize(Vec2(820.0f, 54.0f));
    GameObject& row = r.gameObject();
    Image& back = row.AddComponent<Image>();
    back.SetColor(kDark);
    back.SetRaycastTarget(false);
    auto& view = row.AddComponent<Racing::Views::ResultViewElement>();
    view._backs.emplace_back(&back);
    view._placement = Ptr<Text>(&Label(row, "Place", "", kLeft, Vec2(16.0f, 0.0f), Vec2(110.0f, 50.0f), 34.0f));
    Image& icon = Box(row, "Icon", kLeft, Vec2(140.0f, 0.0f), Vec2(46.0f), Color(1.0f));
    icon.SetRaycastTarget(false);
    view._icon = Ptr<Image>(&icon);
    view._name = Ptr<Text>(&Label(row, "Name", "", kLeft, Vec2(206.0f, 0.0f), Vec2(580.0f, 50.0f), 34.0f));
    view._name->SetColor(Color(0.85f, 0.85f, 0.88f, 1.0f));
    return row;
}

void BuildRaceInfo(GameObject& canvas) {
    Image& panel = Box(canvas, "RaceView", kTopRight, Vec2(-24.0f, -20.0f), Vec2(420.0f, 120.0f), kPanel);
    panel.SetRaycastTarget(false);
    auto& view = panel.gameObject().AddComponent<Racing::Views::RaceView>();
    view._raceText = Ptr<Text>(&Label(panel.gameObject(), "Race", "", kTop, Vec2(0.0f, -8.0f), Vec2(400.0f, 40.0f),
                                      28.0f, HorizontalAlign::Center));
    view._lapText = Ptr<Text>(&Label(panel.gameObject(), "Lap", "", kBottom, Vec2(0.0f, 8.0f), Vec2(400.0f, 64.0f),
                                     54.0f, HorizontalAlign::Center));
    view._lapText->SetBold(true);
}

void BuildStandings(GameObject& canvas) {
    RectTransform& r = Element(canvas, "Standings", kTopLeft, Vec2(20.0f, -20.0f), Vec2(360.0f, 580.0f));
    auto& view = r.gameObject().AddComponent<Racing::Views::StandingsView>();
    view._content = Ptr<engine::Transform>(&r.transform());
    view._rowTemplate = engine::Template{"StandingRow", [](engine::Scene& s) -> GameObject& { return BuildStandingRow(s); }};
    view._rowSpacing = 56.0f;
    BuildStandingRow(canvas.scene()).SetParent(&r.gameObject(), false);
}

void BuildPitControl(GameObject& panel, const std::vector<Properties::TyreRef>& tyres) {
    using Racing::Car::Views::PitButton;
    Button& button = MakeButton(panel, "PitButton", "PIT STOP", Vec2(1.0f, 0.5f), Vec2(-300.0f, 30.0f),
                                Vec2(230.0f, 84.0f), kOrange);
    auto& pit = button.gameObject().AddComponent<PitButton>();

    Image& tyreIndicator = Box(button.gameObject(), "TyreIndicator", kTopRight, Vec2(12.0f, 12.0f), Vec2(40.0f), kDark);
    tyreIndicator.SetRaycastTarget(false);
    Image& indicatorIcon = Box(tyreIndicator.gameObject(), "Icon", kCentre, Vec2(0.0f), Vec2(34.0f), Color(1.0f));
    indicatorIcon.SetRaycastTarget(false);
    Image& repairIndicator = Box(button.gameObject(), "RepairIndicator", kTopLeft, Vec2(-12.0f, 12.0f), Vec2(40.0f),
                                 Color(0.2f, 0.8f, 0.3f, 1.0f));
    repairIndicator.SetRaycastTarget(false);
    Label(repairIndicator.gameObject(), "Mark", "R", kCentre, Vec2(0.0f), Vec2(40.0f), 28.0f, HorizontalAlign::Center);
    tyreIndicator.gameObject().SetActive(false);
    repairIndicator.gameObject().SetActive(false);
    pit._tyreIndicator = Ptr<GameObject>(&tyreIndicator.gameObject());
    pit._tyreIndicatorIcon = Ptr<Image>(&indicatorIcon);
    pit._repairIndicator = Ptr<GameObject>(&repairIndicator.gameObject());

    // The two selection panels open above the panel, left of the button; the stop's timer above the
    // boost and knock-out buttons.
    const float width = 20.0f + 190.0f * float(tyres.size());
    Image& selection = Box(panel, "TyreSelection", Vec2(1.0f, 1.0f), Vec2(-330.0f, 110.0f), Vec2(width, 110.0f), kPanel);
    for (size_t k = 0; k < tyres.size(); ++k) {
        const Properties::TyreRef& tyre = tyres[k];
        Button& b = MakeButton(selection.gameObject(), "Tyre " + tyre->Name, tyre->Alias, kLeft,
                               Vec2(20.0f + 190.0f * float(k), 0.0f), Vec2(170.0f, 80.0f), tyre->Color, 40.0f);
        pit._tyreButtons.push_back({tyre, Ptr<Button>(&b)});
    }
    selection.gameObject().SetActive(false);
    pit._tyreSelection = Ptr<GameObject>(&selection.gameObject());

    Image& repair = Box(panel, "RepairSelection", Vec2(1.0f, 1.0f), Vec2(-330.0f, 110.0f), Vec2(420.0f, 110.0f), kPanel);
    pit._repairButton = Ptr<Button>(&MakeButton(repair.gameObject(), "Repair", "REPAIR", kLeft, Vec2(20.0f, 0.0f),
                                                Vec2(180.0f, 80.0f), Color(0.2f, 0.7f, 0.3f, 1.0f), 30.0f));
    pit._noRepairButton = Ptr<Button>(&MakeButton(repair.gameObject(), "NoRepair", "NO REPAIR", kLeft,
                                                  Vec2(220.0f, 0.0f), Vec2(180.0f, 80.0f), kDark, 30.0f));
    repair.gameObject().SetActive(false);
    pit._repairSelection = Ptr<GameObject>(&repair.gameObject());

    RectTransform& timer = Element(panel, "PitTimer", Vec2(1.0f, 1.0f), Vec2(-20.0f, 110.0f), Vec2(280.0f, 100.0f));
    CanvasGroup& group = timer.gameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    Image& timerBack = timer.gameObject().AddComponent<Image>();
    timerBack.SetColor(kPanel);
    timerBack.SetRaycastTarget(false);
    pit._pitInfo = Ptr<Text>(&Label(timer.gameObject(), "Info", "", kTop, Vec2(0.0f, -6.0f), Vec2(270.0f, 40.0f), 26.0f,
                                    HorizontalAlign::Center));
    pit._pitTimer = Ptr<Text>(&Label(timer.gameObject(), "Time", "0.00", kBottom, Vec2(0.0f, 6.0f), Vec2(270.0f, 50.0f),
                                     44.0f, HorizontalAlign::Center));
    pit._timerCG = Ptr<CanvasGroup>(&group);
}

void BuildPlayerPanel(GameObject& canvas, const std::vector<Properties::TyreRef>& tyres) {
    using namespace Racing::Car::Views;
    Image& panel = Box(canvas, "PlayerCarView", kBottom, Vec2(0.0f, 20.0f), Vec2(1240.0f, 190.0f), kPanel);
    panel.SetRaycastTarget(false);
    GameObject& p = panel.gameObject();
    auto& view = p.AddComponent<PlayerCarView>();

    view._lapText = Ptr<Text>(&Label(p, "Lap", "LAP 0", kTopLeft, Vec2(20.0f, -10.0f), Vec2(200.0f, 50.0f), 38.0f));
    view._lapText->SetBold(true);
    Image& icon = Box(p, "DriverIcon", kLeft, Vec2(20.0f, -24.0f), Vec2(110.0f), Color(1.0f));
    icon.SetRaycastTarget(false);
    view._driverIcon = Ptr<Image>(&icon);

    auto meter = [&](const std::string& name, float y, const Color& color, Ptr<Image>& bar, Ptr<Text>& info,
                     Ptr<Outline>& outline, Ptr<Image>* back) {
        Image& b = Box(p, name + "Back", kLeft, Vec2(200.0f, y), Vec2(300.0f, 34.0f), kDark);
        b.SetRaycastTarget(false);
        if (back) *back = Ptr<Image>(&b);
        Image& fill = Bar(p, name, Vec2(200.0f, y), Vec2(300.0f, 34.0f), color);
        outline = Ptr<Outline>(&fill.gameObject().AddComponent<Outline>());
        outline->SetEffectDistance(Vec2(3.0f, -3.0f));
        outline->SetEnabled(false);
        bar = Ptr<Image>(&fill);
        info = Ptr<Text>(&Label(p, name + "Info", "", kLeft, Vec2(512.0f, y), Vec2(150.0f, 34.0f), 28.0f));
    };
    meter("Tyre", 44.0f, Color(1.0f), view._tyre, view._tyreInfo, view._tyreOut, &view._tyreBack);
    meter("Fuel", 0.0f, Color(0.95f, 0.75f, 0.2f, 1.0f), view._fuel, view._fuelInfo, view._fuelOut, nullptr);
    meter("Health", -44.0f, Color(0.25f, 0.85f, 0.35f, 1.0f), view._health, view._healthInfo, view._healthOut, nullptr);
    Image& tyreIcon = Box(p, "TyreIcon", kLeft, Vec2(150.0f, 44.0f), Vec2(38.0f), Color(1.0f));
    tyreIcon.SetRaycastTarget(false);
    view._tyreIcon = Ptr<Image>(&tyreIcon);
    Label(p, "FuelMark", "FUEL", kLeft, Vec2(140.0f, 0.0f), Vec2(60.0f, 34.0f), 20.0f);
    Label(p, "HealthMark", "CAR", kLeft, Vec2(140.0f, -44.0f), Vec2(60.0f, 34.0f), 20.0f);

    BuildPitControl(p, tyres);

    Button& boost = MakeButton(p, "BoostButton", "BOOST", Vec2(1.0f, 0.5f), Vec2(-170.0f, 30.0f), Vec2(120.0f, 84.0f),
                               Color(1.0f), 28.0f);
    boost.SetInteractable(false);
    auto& boostView = boost.gameObject().AddComponent<BoostButton>();
    Image& boostOverlay = Box(boost.gameObject(), "Overlay", kCentre, Vec2(0.0f), Vec2(120.0f, 84.0f),
                              Color(0.0f, 0.0f, 0.0f, 0.55f));
    boostOverlay.SetType(ImageType::Filled);
    boostOverlay.SetFillMethod(FillMethod::Vertical);
    boostOverlay.SetRaycastTarget(false);
    boostView._overlay = Ptr<Image>(&boostOverlay);

    Button& ko = MakeButton(p, "KOButton", "KO", Vec2(1.0f, 0.5f), Vec2(-30.0f, 30.0f), Vec2(120.0f, 84.0f), Color(1.0f),
                            28.0f);
    ko.SetInteractable(false);
    auto& koView = ko.gameObject().AddComponent<KOButton>();
    Image& koOverlay = Box(ko.gameObject(), "Overlay", kCentre, Vec2(0.0f), Vec2(120.0f, 84.0f),
                           Color(0.0f, 0.0f, 0.0f, 0.55f));
    koOverlay.SetType(ImageType::Filled);
    koOverlay.SetFillMethod(FillMethod::Vertical);
    koOverlay.SetRaycastTarget(false);
    koView._overlay = Ptr<Image>(&koOverlay);

    // The driver's radio, above the panel on the left.
    RectTransform& radio = Element(p, "DriverMessage", kTopLeft, Vec2(0.0f, 340.0f), Vec2(620.0f, 200.0f));
    auto& message = radio.gameObject().AddComponent<DriverMessageView>();
    Image& box = Box(radio.gameObject(), "Container", kCentre, Vec2(0.0f), Vec2(620.0f, 200.0f), kPanel);
    box.transform().SetLocalScale(engine::Vec3(0.0f));
    message._container = Ptr<engine::Transform>(&box.transform());
    message._message = Ptr<Text>(&Label(box.gameObject(), "Message", "", kTop, Vec2(0.0f, -14.0f), Vec2(580.0f, 90.0f),
                                        28.0f));
    message._message->SetWordWrap(true);
    message._ignoreButton = Ptr<Button>(&MakeButton(box.gameObject(), "Ignore", "IGNORE", Vec2(0.0f, 0.0f),
                                                    Vec2(20.0f, 16.0f), Vec2(240.0f, 64.0f), kDark, 28.0f));
    Button& confirm = MakeButton(box.gameObject(), "Confirm", "", Vec2(1.0f, 0.0f), Vec2(-20.0f, 16.0f),
                                 Vec2(240.0f, 64.0f), kOrange, 28.0f);
    message._confirmButton = Ptr<Button>(&confirm);
    message._confirmInfo = Ptr<Text>(confirm.GetComponentInChildren<Text>(true));
}

void BuildStartLights(GameObject& canvas) {
    Image& panel = Box(canvas, "StartLights", kTop, Vec2(0.0f, 0.0f), Vec2(640.0f, 150.0f), kPanel);
    panel.SetRaycastTarget(false);
    auto& view = panel.gameObject().AddComponent<Racing::Views::StartLigthView>();
    for (int i = 0; i < 5; ++i) {
        Image& lamp = Box(panel.gameObject(), "Lamp " + std::to_string(i + 1), kLeft, Vec2(30.0f + 120.0f * float(i), 0.0f),
                          Vec2(100.0f), view._gray);
        lamp.SetSprite("lamp");
        lamp.SetRaycastTarget(false);
        view._lights.emplace_back(&lamp);
    }
}

void BuildGridScreen(GameObject& canvas, const std::vector<Properties::TyreRef>& tyres) {
    Image& panel = Box(canvas, "RaceStartView", kCentre, Vec2(0.0f), Vec2(960.0f, 620.0f), kPanel);
    GameObject& p = panel.gameObject();
    CanvasGroup& group = p.AddComponent<CanvasGroup>();
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    auto& view = p.AddComponent<Racing::RaceStartView>();
    view._quali = Ptr<Text>(&Label(p, "Quali", "", kTop, Vec2(0.0f, -30.0f), Vec2(900.0f, 70.0f), 52.0f,
                                   HorizontalAlign::Center));
    view._quali->SetBold(true);
    Label(p, "Choose", "CHOOSE YOUR TYRES", kTop, Vec2(0.0f, -120.0f), Vec2(900.0f, 50.0f), 32.0f,
          HorizontalAlign::Center);
    view._defaultGrad = ColorGradient{Color(0.55f, 0.55f, 0.6f, 1.0f), Color(0.8f, 0.8f, 0.85f, 1.0f)};
    view._selectedGrad = ColorGradient{Color(1.0f), Color(1.0f)};
    const float step = 260.0f;
    const float first = -step * float(tyres.size() - 1) / 2.0f;
    for (size_t k = 0; k < tyres.size(); ++k) {
        const Properties::TyreRef& tyre = tyres[k];
        const Vec2 at(first + step * float(k), 20.0f);
        Button& b = MakeButton(p, "Tyre " + tyre->Name, tyre->Alias, kCentre, at, Vec2(220.0f, 150.0f), tyre->Color, 64.0f);
        b.gameObject().AddComponent<Gradient>().SetValue(view._defaultGrad);
        Text& laps = Label(p, "Laps " + tyre->Name, "", kCentre, at - Vec2(0.0f, 105.0f), Vec2(220.0f, 40.0f), 28.0f,
                           HorizontalAlign::Center);
        laps.gameObject().AddComponent<Racing::TyreLifetimeCalc>().Tyre = tyre;
        view._tyreButtons.push_back({tyre, Ptr<Button>(&b)});
    }
    view._start = Ptr<Button>(&MakeButton(p, "Start", "START", kBottom, Vec2(0.0f, 30.0f), Vec2(360.0f, 100.0f),
                                          Color(0.2f, 0.75f, 0.3f, 1.0f), 48.0f));
}

void BuildResults(GameObject& canvas) {
    RectTransform& pop = Element(canvas, "PlayerResultView", kCentre, Vec2(0.0f, 200.0f), Vec2(420.0f, 200.0f));
    pop.gameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    auto& popView = pop.gameObject().AddComponent<Racing::Views::PlayerResultView>();
    Image& popBack = pop.gameObject().AddComponent<Image>();
    popBack.SetColor(kAccent);
    popBack.SetRaycastTarget(false);
    popView._place = Ptr<Text>(&Label(pop.gameObject(), "Place", "", kCentre, Vec2(0.0f), Vec2(400.0f, 180.0f), 110.0f,
                                      HorizontalAlign::Center));
    popView._place->SetBold(true);

    // Waits below the screen until it slides in.
    Image& panel = Box(canvas, "ResultView", kCentre, Vec2(0.0f, -1400.0f), Vec2(900.0f, 860.0f), kPanel);
    GameObject& p = panel.gameObject();
    auto& view = p.AddComponent<Racing::Views::ResultView>();
    Label(p, "Title", "RESULTS", kTop, Vec2(0.0f, -20.0f), Vec2(860.0f, 70.0f), 54.0f, HorizontalAlign::Center)
        .SetBold(true);
    view._content = Ptr<engine::Transform>(&p.transform());
    view._rowTemplate = engine::Template{"ResultRow", [](engine::Scene& s) -> GameObject& { return BuildResultRow(s); }};
    view._rowSpacing = 58.0f;
    BuildResultRow(canvas.scene()).SetParent(&p, false);
    view._reward = Ptr<Text>(&Label(p, "Reward", "", Vec2(0.0f, 0.0f), Vec2(40.0f, 40.0f), Vec2(400.0f, 80.0f), 48.0f));
    view._continue = Ptr<Button>(&MakeButton(p, "Continue", "CONTINUE", Vec2(1.0f, 0.0f), Vec2(-40.0f, 30.0f),
                                             Vec2(340.0f, 96.0f), kOrange, 44.0f));
}

}  // namespace

GameObject& BuildRaceHud(engine::Scene& scene, GameObject& parent, const std::vector<Properties::TyreRef>& tyres) {
    GameObject& root = scene.CreateGameObject("RaceHUD", &parent);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().SetSortOrder(kRaceHudSortOrder);

    // The labels over the cars lie beneath everything else.
    CreateUiObject(root, "Labels").Stretch();
    BuildRaceInfo(root);
    BuildStandings(root);
    BuildPlayerPanel(root, tyres);
    BuildStartLights(root);
    BuildGridScreen(root, tyres);
    BuildResults(root);
    BuildPauseMenu(scene, parent);
    return root;
}

void BuildCarLabel(GameObject& car, GameObject& hud) {
    using Racing::Car::Views::CarHUD;
    GameObject* labels = hud.FindChild("Labels");
    GameObject& holder = labels ? *labels : hud;

    RectTransform& label = Element(holder, "Label " + car.Name(), kCentre, Vec2(0.0f), Vec2(190.0f, 54.0f));
    label.SetPivot(Vec2(0.5f, 0.0f));
    CornerCutPanel& back = label.gameObject().AddComponent<CornerCutPanel>();
    back.SetColor(kPanel);
    back.SetRaycastTarget(false);

    GameObject& owner = car.scene().CreateGameObject("HUD", &car);
    auto& hudView = owner.AddComponent<CarHUD>();
    hudView._label = Ptr<RectTransform>(&label);
    hudView._back = Ptr<CornerCutPanel>(&back);
    hudView._placementText = Ptr<Text>(&Label(label.gameObject(), "Place", "", kLeft, Vec2(8.0f, 0.0f),
                                              Vec2(36.0f, 50.0f), 30.0f, HorizontalAlign::Center));
    hudView._nameText = Ptr<Text>(&Label(label.gameObject(), "Name", "", kLeft, Vec2(46.0f, 0.0f), Vec2(90.0f, 50.0f),
                                         28.0f));
    Ptr<Text> alias;
    hudView._tyreFill = Ptr<ProgressRing>(&Ring(label.gameObject(), Vec2(1.0f, 0.5f), Vec2(-8.0f, 0.0f), 40.0f, alias));
    hudView._tyreText = alias;
}

}  // namespace Scenes
