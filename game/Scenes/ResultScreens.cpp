/*
 * Lays out the two closing screens and wires their texts, images and button into the view
 * components that fill them at run time. BuildResults counts the cars of the race, builds the
 * pop-up, then builds a table tall enough for that count. The table gets both a first row and a
 * template that makes more of them, all through BuildResultRow, so every row has the same layout.
 * Texts that depend on the result are created empty here and reached later through the pointers
 * stored in the views.
 */
#include "game/Scenes/ResultScreens.h"

#include <algorithm>
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Views/PlayerResultView.h"
#include "game/Racing/Views/ResultView.h"
#include "game/Racing/Views/ResultViewElement.h"
#include "game/Scenes/UiKit.h"

namespace Scenes {

using engine::Color;
using engine::GameObject;
using engine::Ptr;
using engine::Vec2;
using namespace engine::ui;
using namespace Kit;

namespace {

const Color kPanel{0.07f, 0.08f, 0.11f, 0.94f};
const Color kRow{0.17f, 0.18f, 0.23f, 1.0f};
// Translucent black rather than a fixed colour, so it darkens whatever lies under it and needs no
// change when the row's back is recoloured.
const Color kShade{0.0f, 0.0f, 0.0f, 0.28f};
const Color kAccent{0.09f, 0.55f, 0.95f, 1.0f};
const Color kOrange{0.96f, 0.55f, 0.12f, 1.0f};
const Color kGold{1.0f, 0.84f, 0.35f, 1.0f};
const Color kMuted{0.66f, 0.69f, 0.76f, 1.0f};

// The table's measures, reference pixels.
constexpr float kTableWidth = 1240.0f;
constexpr float kHeader = 130.0f;
constexpr float kRowHeight = 60.0f;
// Measured from the top of one row to the top of the next: with rows 60 high this leaves a gap of
// 6. Keep it above kRowHeight or the rows overlap.
constexpr float kRowSpacing = 66.0f;
constexpr float kFooter = 180.0f;
// Where the table waits until it slides in: so far below the middle that neither it nor the dim
// behind it shows, also on a screen taller than 16:9.
constexpr float kTableParkedY = -2400.0f;
// The dim behind the table: tall enough to cover any screen while the table is in, short enough to
// stay out of sight while it waits.
const Vec2 kDimSize{8000.0f, 1800.0f};

// The pop-up springs in: it grows from a third of its size past its full size and settles, turning
// upright as it does.
std::shared_ptr<const engine::AnimatorController> PopUpEntrance() {
    // Made once and shared by every pop-up built afterwards.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto clip = std::make_shared<engine::AnimationClip>("Enter", 0.6f);
        const engine::Curve grow(std::vector<engine::Keyframe>{{0.0f, 0.3f, 0.0f, 0.0f},
                                                               {0.25f, 1.12f, 0.0f, 0.0f},
                                                               {0.4f, 0.96f, 0.0f, 0.0f},
                                                               {0.6f, 1.0f, 0.0f, 0.0f}});
        // Width and height share one curve, so the banner keeps its proportions: 0.3 at the start,
        // 1.12 at 0.25 s, 0.96 at 0.4 s and full size at 0.6 s.
        clip->AnimateLocalScale("", grow, grow, engine::Curve::Constant(0.0f, 0.6f, 1.0f));
        const engine::Curve flat = engine::Curve::Constant(0.0f, 0.6f, 0.0f);
        clip->AnimateLocalEulerAngles(
            "", flat, flat,
            engine::Curve(std::vector<engine::Keyframe>{
                {0.0f, -12.0f, 0.0f, 0.0f}, {0.3f, 3.0f, 0.0f, 0.0f}, {0.6f, 0.0f, 0.0f, 0.0f}}));
        // A single state with no parameters or transitions: the entrance needs no trigger beyond
        // the Animator starting.
        auto c = std::make_shared<engine::AnimatorController>("PlayerResultEntrance");
        c->AddState("Enter", clip);
        return c;
    }();
    return controller;
}

void BuildPlayerResult(GameObject& canvas) {
    RectTransform& pop =
        Element(canvas, "PlayerResultView", kCentre, Vec2(0.0f, 250.0f), Vec2(620.0f, 280.0f));
    GameObject& p = pop.gameObject();
    // The banner is for show only, so taps go through to whatever lies under it.
    p.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    p.AddComponent<engine::Animator>().SetController(PopUpEntrance());
    auto& view = p.AddComponent<Racing::Views::PlayerResultView>();

    // Created before the back panel so that it lies behind it; offset by 6 and -8, it shows only
    // along the right and bottom edges.
    Panel(p, "Shadow", kCentre, Vec2(6.0f, -8.0f), Vec2(620.0f, 280.0f), Color(0.0f, 0.0f, 0.0f, 0.35f),
          Taps::Pass);
    Panel(p, "Back", kCentre, Vec2(0.0f), Vec2(620.0f, 280.0f), kAccent, Taps::Pass);
    Panel(p, "Strip", kTop, Vec2(0.0f, -14.0f), Vec2(592.0f, 64.0f), Color(0.0f, 0.0f, 0.0f, 0.3f),
          Taps::Pass, "panel_small");
    for (float side : {-1.0f, 1.0f}) {
        Image& flag = Box(p, side < 0.0f ? "FlagLeft" : "FlagRight", kTop, Vec2(side * 236.0f, -16.0f),
                          Vec2(60.0f), Color(1.0f), Taps::Pass);
        flag.SetSprite("flag_chequered");
        flag.SetPreserveAspect(true);
    }
    Label(p, "Finished", "FINISHED", kTop, Vec2(0.0f, -14.0f), Vec2(400.0f, 64.0f), 40.0f).SetBold(true);
    Text& place = Label(p, "Place", "", kCentre, Vec2(0.0f, -36.0f), Vec2(580.0f, 180.0f), 140.0f);
    place.SetBold(true);
    view._place = Ptr<Text>(&place);
}

void BuildTable(GameObject& canvas, int carCount) {
    // Keeps at least one row, so the spacing term below cannot go negative.
    const int rows = std::max(carCount, 1);
    // Ten cars give 130 + 66 * 9 + 60 + 30 + 180 = 994. The last row then ends 784 below the top,
    // which leaves a gap of 30 above the footer at 814.
    const float height = kHeader + kRowSpacing * float(rows - 1) + kRowHeight + 30.0f + kFooter;
    // Parked at -2400, the dim reaches up 900 to -1500 and a table of 994 up to -1903. Once at 0,
    // the dim covers 900 above and below the middle.
    RectTransform& table =
        Element(canvas, "ResultView", kCentre, Vec2(0.0f, kTableParkedY), Vec2(kTableWidth, height));
    GameObject& p = table.gameObject();
    auto& view = p.AddComponent<Racing::Views::ResultView>();
    // The race dims behind the table and takes no more taps: the dim rises with the table.
    Box(p, "Dim", kCentre, Vec2(0.0f), kDimSize, Color(0.0f, 0.0f, 0.0f, 0.5f));
    Panel(p, "Back", kCentre, Vec2(0.0f), Vec2(kTableWidth, height), kPanel, Taps::Pass);

    Label(p, "Title", "RACE RESULTS", kTop, Vec2(0.0f, -26.0f), Vec2(800.0f, 80.0f), 60.0f).SetBold(true);
    for (float side : {-1.0f, 1.0f}) {
        Image& flag = Box(p, side < 0.0f ? "FlagLeft" : "FlagRight", kTop, Vec2(side * 330.0f, -32.0f),
                          Vec2(68.0f), Color(1.0f), Taps::Pass);
        flag.SetSprite("flag_chequered");
        flag.SetPreserveAspect(true);
    }

    view._content = Ptr<engine::Transform>(&p.transform());
    view._rowTemplate =
        engine::Template{"ResultRow", [](engine::Scene& s) -> GameObject& { return BuildResultRow(s); }};
    // Must be the spacing used for the height above, or the rows would run into the footer or
    // leave a hole before it.
    view._rowSpacing = kRowSpacing;
    // With false the row keeps its local layout, so its offset counts from the table's top instead
    // of being recomputed to hold its old place in the world.
    BuildResultRow(canvas.scene()).SetParent(&p, false);

    // The footer: the prize the coins fly from, and the button that takes it.
    Box(p, "Rule", kBottomLeft, Vec2(40.0f, kFooter), Vec2(kTableWidth - 80.0f, 3.0f),
        Color(1.0f, 1.0f, 1.0f, 0.12f), Taps::Pass);
    // Starts 28 above the bottom edge and is 132 high, so it ends at 160, clear of the footer's
    // rule at 180. The continue button uses the same two measures on the right.
    Image& prize = Panel(p, "Prize", kBottomLeft, Vec2(40.0f, 28.0f), Vec2(460.0f, 132.0f), kRow, Taps::Pass);
    Label(prize.gameObject(), "Caption", "PRIZE", kLeft, Vec2(28.0f, 0.0f), Vec2(140.0f, 60.0f), 38.0f,
          HorizontalAlign::Left)
        .SetColor(kMuted);
    Text& reward = Label(prize.gameObject(), "Reward", "", kRight, Vec2(-24.0f, 0.0f), Vec2(280.0f, 100.0f),
                         64.0f, HorizontalAlign::Right);
    reward.SetBold(true);
    reward.SetColor(kGold);
    view._reward = Ptr<Text>(&reward);
    // No action is attached here: the view receives the button and has to react to it.
    view._continue = Ptr<Button>(&MakeButton(p, "Continue", "CONTINUE", kBottomRight, Vec2(-40.0f, 28.0f),
                                             Vec2(440.0f, 132.0f), kOrange, 52.0f, "panel"));
}

}  // namespace

GameObject& BuildResultRow(engine::Scene& scene) {
    RectTransform& r = CreateUiObject(scene, "Row");
    r.SetAnchor(kTop);
    // Anchor and pivot are both at the top, so the y offset is simply the distance down. The first
    // row sits at -130, and the next at -196 by the table's spacing.
    r.SetPivot(kTop);
    r.SetAnchoredPosition(Vec2(0.0f, -kHeader));
    r.SetSize(Vec2(kTableWidth - 80.0f, kRowHeight));
    GameObject& row = r.gameObject();
    Image& back = row.AddComponent<Image>();
    back.SetSprite("panel_small");
    back.SetType(ImageType::Sliced);
    back.SetColor(kRow);
    back.SetRaycastTarget(false);
    auto& view = row.AddComponent<Racing::Views::ResultViewElement>();
    // Only the back is listed for recolouring. The place cell stays out, or its shade would be
    // lost in the player's row.
    view._backs.emplace_back(&back);
    view._playerColor = kAccent;
    // The place sits on a darker cell, in the player's colour too.
    Panel(row, "PlaceCell", kLeft, Vec2(0.0f), Vec2(130.0f, kRowHeight), kShade, Taps::Pass, "panel_small");
    Text& place = Label(row, "Place", "", kLeft, Vec2(0.0f), Vec2(130.0f, kRowHeight), 40.0f);
    place.SetBold(true);
    view._placement = Ptr<Text>(&place);
    // A square of 54, from 150 to 204, which leaves 22 before the name at 226. The name's 820 then
    // end at 1046, inside the row's 1160.
    Image& icon =
        Box(row, "Icon", kLeft, Vec2(150.0f, 0.0f), Vec2(kRowHeight - 6.0f), Color(1.0f), Taps::Pass);
    icon.SetPreserveAspect(true);
    view._icon = Ptr<Image>(&icon);
    Text& name = Label(row, "Name", "", kLeft, Vec2(226.0f, 0.0f), Vec2(820.0f, kRowHeight), 40.0f,
                       HorizontalAlign::Left);
    name.SetColor(Color(0.86f, 0.87f, 0.9f, 1.0f));
    view._name = Ptr<Text>(&name);
    return row;
}

void BuildResults(GameObject& canvas) {
    int cars = 0;
    // Counts inactive cars too, so a field that is not yet switched on still sizes the table. A
    // canvas without a parent leaves the count at 0. The cars must be in the tree before this
    // runs, since the height is not worked out again.
    if (engine::Transform* race = canvas.transform().Parent())
        cars = int(race->gameObject().GetComponentsInChildren<Racing::Car::CarStateManager>(true).size());
    BuildPlayerResult(canvas);
    BuildTable(canvas, cars > 0 ? cars : 10);
}

}  // namespace Scenes
