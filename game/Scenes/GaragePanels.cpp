/*
 * Builds the garage's three panels as object trees and wires them up; layout and starting looks
 * are settled here, and components added along the way carry the behaviour. A builder calls Frame
 * for the parts the panels share, then fills the space under the header with race cards, upgrade
 * cards or swatches. Widgets that a component works with are handed over as pointers in its
 * underscore fields. Positions often hang from a top corner with y growing upwards, hence the
 * negative offsets, and objects made later are drawn over earlier ones.
 */
#include "game/Scenes/GaragePanels.h"

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CornerCutPanel.h"
#include "engine/ui/Gradient.h"
#include "game/Garage/Customize/ColorPicker.h"
#include "game/Garage/Customize/ColorPickerElement.h"
#include "game/Garage/Customize/Liveries.h"
#include "game/Garage/Race/CardPager.h"
#include "game/Garage/Race/RaceElement.h"
#include "game/Garage/Race/TrackOutline.h"
#include "game/Garage/Upgrade/UpgradeElement.h"
#include "game/Scenes/RaceIcons.h"
#include "game/Scenes/UiKit.h"

namespace Scenes {

namespace ui = engine::ui;
using engine::Color;
using engine::GameObject;
using engine::Ptr;
using engine::Vec2;

namespace {

// The header is as tall as the buttons standing in it. The panels' heights and the offsets of
// their content are built on it, so a larger touch size moves the content down too.
constexpr float kHeaderHeight = Kit::kMinTouch;
constexpr float kMargin = 28.0f;

// A panel's frame: its rectangle laid out at its resting place, a background, the back button and
// the title. `anchorMin`, `anchorMax` and `pivot` place it; `size` is its size delta; `rest` is its
// anchored position off screen (it shows at (0, 0)).
template <class Panel>
Panel& Frame(GameObject& canvas, const std::string& name, const std::string& title, Vec2 anchorMin,
             Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 rest, engine::VirtualCamera* camera) {
    ui::RectTransform& r = ui::CreateUiObject(canvas, name);
    r.SetAnchors(anchorMin, anchorMax);
    r.SetPivot(pivot);
    r.SetSizeDelta(size);
    r.SetAnchoredPosition(rest);
    GameObject& g = r.gameObject();
    // Made before the button and the title so that it lies behind them.
    Kit::PanelFill(g, "Background", garage::kPanelColor);

    ui::Button& back = Kit::TextButton(g, "Back", "BACK", Kit::kTopLeft, Vec2(kMargin, -kMargin),
                                       Vec2(250.0f, kHeaderHeight), garage::kCardColor, 44.0f);
    // Narrowed by 70 and moved 32 to the right, the caption leaves the button's left end to the
    // arrow.
    if (ui::Text* label = Kit::ButtonLabel(back)) {
        label->rectTransform()->SetSizeDelta(Vec2(-70.0f, 0.0f));
        label->rectTransform()->SetAnchoredPosition(Vec2(32.0f, 0.0f));
    }
    Kit::Icon(back.gameObject(), "Arrow", "arrow_left", Kit::kLeft, Vec2(18.0f, 0.0f), Vec2(64.0f));
    Kit::Paragraph(g, "Title", title, Kit::kTopLeft, Vec2(kMargin + 280.0f, -kMargin),
                   Vec2(600.0f, kHeaderHeight), 60.0f, ui::HorizontalAlign::Left)
        .SetBold(true);

    // `Panel` must have the fields `_backButton` and `_cam`; those particular to one panel type
    // are filled by the caller after Frame returns.
    Panel& panel = g.AddComponent<Panel>();
    panel._backButton = Ptr<ui::Button>(&back);
    panel._cam = Ptr<engine::VirtualCamera>(camera);
    return panel;
}

// --- Race list.

constexpr Vec2 kCardSize{380.0f, 460.0f};
// With the card's width this makes the step from one card to the next, 380 + 40 = 420, which
// RaceCard, the row's width and the pager's `_pitch` have to share.
constexpr float kCardGap = 40.0f;

// Builds card `k`, counted from 0 but named from 1: k = 2 gives "Card 3" at x = 2 * 420 = 840. The
// parts that depend on the race, such as the name, the laps and the price, are handed to the
// element as pointers at the end.
Garage::Race::RaceElement& RaceCard(GameObject& row, int k) {
    ui::RectTransform& r = Kit::Element(row, "Card " + std::to_string(k + 1), Kit::kTopLeft,
                                        Vec2(float(k) * (kCardSize.x + kCardGap), 0.0f), kCardSize);
    GameObject& card = r.gameObject();
    // BuildRacePanel fetches this group from the card for the pager's `_cards`, so it has to sit
    // on the card's root object.
    card.AddComponent<ui::CanvasGroup>();
    auto& element = card.AddComponent<Garage::Race::RaceElement>();

    // The face is the race button; the overlay is drawn over it, beside it rather than under it, so a
    // tap on a locked card's overlay never reaches the race button.
    ui::Button& face =
        Kit::TextButton(card, "Face", "", Kit::kCentre, Vec2(0.0f), kCardSize, garage::kCardColor, 48.0f);
    GameObject& f = face.gameObject();
    // The button's own caption is switched off, since the card lays out its texts on the face
    // itself.
    if (GameObject* empty = f.FindChild("Label")) empty->SetActive(false);
    // This panel, the outline and the "Go" bar give up their taps, so that a tap on them still
    // lands on the face's button behind.
    Kit::Panel(f, "IconBack", Kit::kTop, Vec2(0.0f, -18.0f), Vec2(kCardSize.x - 36.0f, 200.0f),
               Color(0.08f, 0.09f, 0.12f, 1.0f))
        .SetRaycastTarget(false);
    // The circuit's outline, and over it the race's own picture when it has one.
    ui::RectTransform& outline =
        Kit::Element(f, "Outline", Kit::kTop, Vec2(0.0f, -26.0f), Vec2(300.0f, 184.0f));
    outline.gameObject().AddComponent<Garage::Race::TrackOutline>().SetRaycastTarget(false);
    ui::Image& icon = Kit::Icon(f, "Icon", "", Kit::kTop, Vec2(0.0f, -26.0f), Vec2(184.0f));
    ui::Text& name = Kit::Paragraph(f, "Name", "", Kit::kTop, Vec2(0.0f, -228.0f),
                                    Vec2(kCardSize.x - 24.0f, 56.0f), 40.0f);
    name.SetBold(true);
    ui::Text& laps = Kit::Paragraph(f, "Laps", "", Kit::kTop, Vec2(0.0f, -282.0f),
                                    Vec2(kCardSize.x - 24.0f, 40.0f), 34.0f);
    laps.SetColor(garage::kMuted);
    // It looks like a button but is a plain panel; the button is the whole face.
    ui::Image& go =
        Kit::Panel(f, "Go", Kit::kBottom, Vec2(0.0f, 18.0f), Vec2(kCardSize.x - 36.0f, 64.0f), garage::kRed);
    go.SetRaycastTarget(false);
    Kit::ParagraphFill(go.gameObject(), "Label", "RACE", 40.0f).SetBold(true);

    GameObject& overlay = Kit::PanelFill(card, "Overlay", Color(0.02f, 0.03f, 0.05f, 0.72f)).gameObject();
    Kit::Icon(overlay, "Lock", "lock", Kit::kTop, Vec2(0.0f, -50.0f), Vec2(120.0f));
    ui::Button& unlock = Kit::TextButton(overlay, "Unlock", "", Kit::kBottom, Vec2(0.0f, 10.0f),
                                         Vec2(kCardSize.x - 24.0f, Kit::kMinTouch), garage::kGold, 38.0f);
    // Out of reach it stays solid, greyed: nothing of the card under it shows through.
    ui::ColorBlock greyed = unlock.Colors();
    greyed.disabled = Color(0.55f, 0.55f, 0.58f, 1.0f);
    // `greyed` is a copy, so the changed colour takes effect only once the block is handed back.
    unlock.SetColors(greyed);
    ui::Text* cost = Kit::ButtonLabel(unlock);
    // The label is checked because it may be null; the styling is then skipped and `_cost` is made
    // from that null.
    if (cost) {
        cost->SetColor(Color(0.1f, 0.08f, 0.02f, 1.0f));
        cost->SetLineSpacing(0.9f);
    }

    element._icon = Ptr<ui::Image>(&icon);
    element._name = Ptr<ui::Text>(&name);
    element._laps = Ptr<ui::Text>(&laps);
    element._race = Ptr<ui::Button>(&face);
    element._overlay = Ptr<GameObject>(&overlay);
    element._cost = Ptr<ui::Text>(cost);
    element._unlock = Ptr<ui::Button>(&unlock);
    return element;
}

// A square button with a picture on it. `pos` counts from the parent's top-right corner, so a more
// negative x stands further left.
ui::Button& ArrowButton(GameObject& parent, const std::string& name, const std::string& sprite, Vec2 pos) {
    ui::Button& b = Kit::TextButton(parent, name, "", Kit::kTopRight, pos, Vec2(Kit::kMinTouch),
                                    garage::kCardColor, 48.0f);
    Kit::Icon(b.gameObject(), "Arrow", sprite, Kit::kCentre, Vec2(0.0f), Vec2(72.0f));
    return b;
}

// --- Upgrades.

struct UpgradeLook {
    // This names the card's game object and so is part of the paths testers rely on, such as
    // "Upgrades/Engine/Buy"; `name` and `effect` are the words shown on the card.
    const char* object;
    const char* name;
    const char* effect;
    // The sprite drawn on the disc; an empty name picks the bars of WingIcon instead.
    const char* sprite;
    Color disc;
};

// A rear wing seen from behind, made of white bars: the wing upgrade's icon.
void WingIcon(GameObject& parent) {
    // 66 across, the size UpgradeCard gives to a sprite icon, so both kinds fill the disc alike.
    GameObject& g = Kit::Element(parent, "Icon", Kit::kCentre, Vec2(0.0f), Vec2(66.0f)).gameObject();
    struct Bar {
        Vec2 min, max;
    };
    // In a 64 x 64 box, y down.
    const Bar bars[] = {{{4, 8}, {11, 46}},   {{53, 8}, {60, 46}},  {{11, 12}, {53, 22}},
                        {{11, 27}, {53, 32}}, {{24, 32}, {28, 58}}, {{36, 32}, {40, 58}}};
    // Scales the 64 box to 66 and turns y upwards. The bar from (11, 12) to (53, 22) is 42 by 10,
    // so it becomes about 43.3 by 10.3 with its top-left corner at about (11.3, -12.4).
    for (const Bar& b : bars) {
        const Vec2 size = (b.max - b.min) * (66.0f / 64.0f);
        const Vec2 at = Vec2(b.min.x, -b.min.y) * (66.0f / 64.0f);
        // The bars are long and thin, so they have to fill their rectangles rather than keep a
        // sprite's proportions.
        Kit::Icon(g, "Bar", "", Kit::kTopLeft, at, size).SetPreserveAspect(false);
    }
}

// Lays the card out from the top down: disc and texts, then the level segments, then the buy
// button in the bottom-right corner. The widths of the texts and segments follow `size.x`, but the
// vertical offsets are fixed, so a change of height needs a look at them.
Garage::Upgrade::UpgradeElement& UpgradeCard(GameObject& panel, const UpgradeLook& look, Vec2 pos,
                                             Vec2 size) {
    ui::Image& back = Kit::Panel(panel, look.object, Kit::kTopLeft, pos, size, garage::kCardColor);
    GameObject& card = back.gameObject();
    ui::Image& disc =
        Kit::Icon(card, "Disc", "circle", Kit::kTopLeft, Vec2(22.0f, -22.0f), Vec2(100.0f), look.disc);
    if (std::string(look.sprite).empty())
        WingIcon(disc.gameObject());
    else
        Kit::Icon(disc.gameObject(), "Icon", look.sprite, Kit::kCentre, Vec2(0.0f), Vec2(66.0f));
    Kit::Paragraph(card, "Name", look.name, Kit::kTopLeft, Vec2(140.0f, -22.0f), Vec2(size.x - 160.0f, 54.0f),
                   44.0f, ui::HorizontalAlign::Left)
        .SetBold(true);
    Kit::Paragraph(card, "Effect", look.effect, Kit::kTopLeft, Vec2(140.0f, -76.0f),
                   Vec2(size.x - 160.0f, 42.0f), 34.0f, ui::HorizontalAlign::Left)
        .SetColor(garage::kMuted);

    auto& element = card.AddComponent<Garage::Upgrade::UpgradeElement>();
    const float gap = 10.0f;
    // Five segments and four gaps fill the card between side margins of 22: for a width of 480 a
    // segment is (480 - 44 - 40) / 5 = 79.2, and the fifth ends at 22 + 4 * 89.2 + 79.2 = 458,
    // which is 22 short of the edge.
    const float segment = (size.x - 44.0f - 4.0f * gap) / 5.0f;
    for (int i = 0; i < 5; ++i) {
        ui::RectTransform& s =
            Kit::Element(card, "Level " + std::to_string(i + 1), Kit::kTopLeft,
                         Vec2(22.0f + float(i) * (segment + gap), -138.0f), Vec2(segment, 30.0f));
        ui::Image& image = s.gameObject().AddComponent<ui::Image>();
        image.SetSprite("panel_small");
        image.SetType(ui::ImageType::Sliced);
        image.SetRaycastTarget(false);
        auto& gradient = s.gameObject().AddComponent<ui::Gradient>();
        // Segments start in this dark gradient; the green one goes to the element as `_unlocked`.
        gradient.SetValue(ui::ColorGradient{engine::Rgba(52, 56, 66), engine::Rgba(70, 75, 88)});
        // Filled from left to right, so index 0 is the segment "Level 1".
        element._progress.emplace_back(&gradient);
    }
    element._unlocked = ui::ColorGradient{engine::Rgba(30, 160, 80), engine::Rgba(120, 235, 140)};

    ui::Button& buy = Kit::TextButton(card, "Buy", "", Kit::kBottomRight, Vec2(-22.0f, 18.0f),
                                      Vec2(300.0f, Kit::kMinTouch), garage::kGreen, 36.0f);
    ui::Text* caption = Kit::ButtonLabel(buy);
    if (caption) caption->SetLineSpacing(0.9f);
    element._cost = Ptr<ui::Text>(caption);
    element._upgrade = Ptr<ui::Button>(&buy);
    return element;
}

// --- Customisation.

constexpr Vec2 kSwatchSize{250.0f, 200.0f};
constexpr float kSwatchGap = 30.0f;

Garage::Customize::ColorPickerElement& Swatch(GameObject& picker, int k, const Color& color) {
    // Three swatches to a row: k = 4 is column 4 % 3 = 1 and row 4 / 3 = 1, so it stands at (280,
    // -230). The row relies on integer division, so the division must come before the cast to
    // float.
    const Vec2 pos(float(k % 3) * (kSwatchSize.x + kSwatchGap), -float(k / 3) * (kSwatchSize.y + kSwatchGap));
    ui::Image& back =
        Kit::Panel(picker, "Swatch " + std::to_string(k + 1), Kit::kTopLeft, pos, kSwatchSize, color);
    GameObject& g = back.gameObject();
    // The element gets no pointer to this button, unlike the race and upgrade elements; the two
    // share one object.
    g.AddComponent<ui::Button>();
    auto& element = g.AddComponent<Garage::Customize::ColorPickerElement>();
    return element;
}

// Called once a swatch has its decorations, so that the check is drawn over them. `_check` points
// at the disc and the mark is the disc's child, so switching the disc's object on or off takes
// both along. It starts hidden.
void AddCheck(GameObject& swatch, Garage::Customize::ColorPickerElement& element) {
    ui::Image& disc = Kit::Icon(swatch, "Check", "circle", Kit::kTopRight, Vec2(-10.0f, -10.0f), Vec2(66.0f),
                                garage::kGreen);
    Kit::Icon(disc.gameObject(), "Mark", "check", Kit::kCentre, Vec2(0.0f), Vec2(46.0f));
    disc.gameObject().SetActive(false);
    element._check = Ptr<ui::Image>(&disc);
}

Garage::Customize::ColorPicker& LiveryPicker(GameObject& panel, const std::vector<std::string>& liveries,
                                             Vec2 pos) {
    // Holds three columns, 2 * 280 + 250 = 810 wide, and two rows, 230 + 200 = 430 high, which
    // makes six swatches.
    GameObject& row = Kit::Element(panel, "Livery", Kit::kTopLeft, pos, Vec2(840.0f, 430.0f)).gameObject();
    auto& picker = row.AddComponent<Garage::Customize::ColorPicker>();
    // The list is in livery id order and the swatches become the picker's children in that same
    // order; no id is written on them here, so the order has to be kept.
    for (size_t k = 0; k < liveries.size(); ++k) {
        const Garage::Customize::LiveryColors colors = Garage::Customize::LiveryColorsOf(liveries[k]);
        auto& element = Swatch(row, int(k), colors.Base);
        GameObject& g = element.gameObject();
        // The stripe and the roundel share the centre (0, -8), which keeps the number in the
        // middle of the stripe.
        Kit::Icon(g, "Stripe", "", Kit::kCentre, Vec2(0.0f, -8.0f), Vec2(kSwatchSize.x - 24.0f, 34.0f),
                  colors.Accent)
            .SetPreserveAspect(false);
        // A negative number means a livery without one; 0 counts as a number and gets its roundel.
        if (colors.Number >= 0) {
            ui::Image& roundel =
                Kit::Icon(g, "Roundel", "circle", Kit::kCentre, Vec2(0.0f, -8.0f), Vec2(96.0f));
            Kit::ParagraphFill(roundel.gameObject(), "Number", std::to_string(colors.Number), 48.0f)
                .SetColor(Color(0.05f, 0.05f, 0.07f, 1.0f));
        }
        AddCheck(g, element);
    }
    return picker;
}

Garage::Customize::ColorPicker& DriverPicker(GameObject& panel,
                                             const std::vector<Properties::DriverMaterial>& colors,
                                             Vec2 pos) {
    // The same size as the livery row, because both pickers stand in one place on the panel.
    GameObject& row = Kit::Element(panel, "Driver", Kit::kTopLeft, pos, Vec2(840.0f, 430.0f)).gameObject();
    auto& picker = row.AddComponent<Garage::Customize::ColorPicker>();
    for (size_t k = 0; k < colors.size(); ++k) {
        auto& element = Swatch(row, int(k), garage::kCardColor);
        GameObject& g = element.gameObject();
        // A disc of the colour in a light ring, like the top of a helmet.
        Kit::Icon(g, "Ring", "circle", Kit::kCentre, Vec2(0.0f), Vec2(156.0f),
                  Color(0.92f, 0.93f, 0.95f, 1.0f));
        // At 136 inside a ring of 156, the disc leaves a light edge of 10 all round.
        Kit::Icon(g, "Colour", "circle", Kit::kCentre, Vec2(0.0f), Vec2(136.0f), colors[k].BaseColor);
        AddCheck(g, element);
    }
    return picker;
}

// A tab: a corner-cut panel with its label.
ui::Button& Tab(GameObject& panel, const std::string& name, const std::string& text, Vec2 pos,
                bool selected) {
    ui::RectTransform& r = Kit::Element(panel, name, Kit::kTopLeft, pos, Vec2(400.0f, Kit::kMinTouch));
    auto& cut = r.gameObject().AddComponent<ui::CornerCutPanel>();
    cut.SetCutSize(26.0f);
    cut.SetCorners(ui::kCutTopRight | ui::kCutBottomLeft);
    // `selected` settles the starting look and nothing else: red with white text when true, white
    // with black text when false.
    cut.SetColor(selected ? Color(1.0f, 0.0f, 0.0f, 1.0f) : Color(1.0f));
    ui::Button& button = r.gameObject().AddComponent<ui::Button>();
    Kit::ParagraphFill(r.gameObject(), "Label", text, 46.0f).SetBold(true);
    // Looks the label up by the name given just above and counts on finding it, so the two names
    // have to change together.
    if (ui::Text* label = r.gameObject().FindChild("Label")->GetComponent<ui::Text>())
        label->SetColor(selected ? Color(1.0f) : Color(0.0f, 0.0f, 0.0f, 1.0f));
    return button;
}

}  // namespace

Garage::Race::RacePanel& BuildRacePanel(GameObject& canvas, const GarageContent& content,
                                        engine::VirtualCamera* camera) {
    // From the top: a margin of 28, the header, a space of 24, the 460 of a card and a margin of
    // 28, which comes to the header's height plus 540.
    const float height = kMargin + kHeaderHeight + 24.0f + kCardSize.y + kMargin;
    // Stretched along the bottom edge, with the size delta of -80 leaving 40 free at either end.
    // The pivot is on the panel's lower edge, so resting at -height - 80 puts its top 80 below the
    // canvas.
    auto& panel = Frame<Garage::Race::RacePanel>(canvas, "Races", "RACES", Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f),
                                                 Vec2(0.5f, 0.0f), Vec2(-80.0f, height),
                                                 Vec2(0.0f, -height - 80.0f), camera);
    GameObject& g = panel.gameObject();
    panel._races = content.Races;

    ui::RectTransform& viewport = ui::CreateUiObject(g, "Viewport");
    viewport.SetAnchors(Vec2(0.0f), Vec2(1.0f));
    viewport.SetPivot(Vec2(0.0f, 1.0f));
    // Taken off the panel's full size are the two side margins and, in height, all that is not
    // card: 2 * 28 + 24 and the header. What is left is 460, exactly one card.
    viewport.SetSizeDelta(Vec2(-2.0f * kMargin, -(2.0f * kMargin + kHeaderHeight + 24.0f)));
    viewport.SetAnchoredPosition(Vec2(kMargin, -(kMargin + kHeaderHeight + 24.0f)));
    // The width counts a gap after the last card as well: three races give 3 * 420 = 1260, the
    // last 40 of it empty, and an empty list gives 0.
    ui::RectTransform& rowRect =
        Kit::Element(viewport.gameObject(), "Row", Kit::kTopLeft, Vec2(0.0f),
                     Vec2(float(content.Races.size()) * (kCardSize.x + kCardGap), kCardSize.y));

    auto& pager = g.AddComponent<Garage::Race::CardPager>();
    pager._viewport = Ptr<ui::RectTransform>(&viewport);
    pager._content = Ptr<ui::RectTransform>(&rowRect);
    pager._pitch = kCardSize.x + kCardGap;
    pager._gap = kCardGap;
    // The cards follow the order of `content.Races`, which the panel also holds as `_races`, so an
    // index means the same race in both.
    for (size_t k = 0; k < content.Races.size(); ++k) {
        Garage::Race::RaceElement& card = RaceCard(rowRect.gameObject(), int(k));
        pager._cards.emplace_back(card.GetComponent<ui::CanvasGroup>());
        // The outline needs a lookup, a track as its answer and the card's outline object; if one
        // is absent the card stays as built. The lookup takes the race by reference, so with
        // `TrackOf` set no entry of the list may be null.
        if (content.TrackOf)
            if (Content::TrackRef track = content.TrackOf(*content.Races[k]))
                if (GameObject* outline = card.gameObject().FindChild("Face/Outline"))
                    ShowTrackOutline(*outline->GetComponent<Garage::Race::TrackOutline>(), *track);
    }
    // From the right, the header holds this arrow, a space of 10, the page label of 170, another
    // 10 and the previous arrow, whose offset of 190 is the sum of those three.
    pager._next = Ptr<ui::Button>(&ArrowButton(g, "Next", "arrow_right", Vec2(-kMargin, -kMargin)));
    ui::Text& page =
        Kit::Paragraph(g, "Page", "", Kit::kTopRight, Vec2(-kMargin - Kit::kMinTouch - 10.0f, -kMargin),
                       Vec2(170.0f, kHeaderHeight), 40.0f);
    pager._pageLabel = Ptr<ui::Text>(&page);
    pager._previous = Ptr<ui::Button>(
        &ArrowButton(g, "Previous", "arrow_left", Vec2(-kMargin - Kit::kMinTouch - 190.0f, -kMargin)));
    return panel;
}

Garage::Upgrade::UpgradePanel& BuildUpgradePanel(GameObject& canvas, engine::VirtualCamera* camera) {
    const Vec2 card(480.0f, 310.0f);
    const float gap = 30.0f;
    // Two cards by two: 2 * 480 + 30 + 2 * 28 = 1046 wide, and the header's height plus 730 high.
    const Vec2 size(2.0f * card.x + gap + 2.0f * kMargin,
                    kMargin + kHeaderHeight + 24.0f + 2.0f * card.y + gap + kMargin);
    // With the pivot on its right edge, the panel at (0, 0) is flush with the canvas's right side;
    // resting at 1046 + 120 = 1166 leaves its left edge 120 outside.
    auto& panel = Frame<Garage::Upgrade::UpgradePanel>(canvas, "Upgrades", "UPGRADES", Vec2(1.0f, 0.45f),
                                                       Vec2(1.0f, 0.45f), Vec2(1.0f, 0.5f), size,
                                                       Vec2(size.x + 120.0f, 0.0f), camera);
    GameObject& g = panel.gameObject();
    // The order matters: the cards are placed by it and handed to the panel's fields by index
    // below, so a row moved here would tie an upgrade to the wrong field.
    const UpgradeLook looks[] = {
        {"Engine", "ENGINE", "TOP SPEED", "bolt", engine::Rgba(214, 40, 40)},
        {"Gearbox", "GEARBOX", "ACCELERATION", "gear", engine::Rgba(30, 110, 200)},
        {"Wing", "WING", "LATER BRAKING", "", engine::Rgba(120, 60, 180)},
        {"Durability", "DURABILITY", "LESS DAMAGE", "wrench", engine::Rgba(226, 140, 20)},
    };
    Garage::Upgrade::UpgradeElement* cards[4] = {};
    const float top = -(kMargin + kHeaderHeight + 24.0f);
    for (int i = 0; i < 4; ++i) {
        // Card i = 3 is column 1 and row 1, at x = 28 + 510 = 538 and y = top - 340.
        const Vec2 pos(kMargin + float(i % 2) * (card.x + gap), top - float(i / 2) * (card.y + gap));
        cards[i] = &UpgradeCard(g, looks[i], pos, card);
    }
    panel._engine = Ptr<Garage::Upgrade::UpgradeElement>(cards[0]);
    panel._gearbox = Ptr<Garage::Upgrade::UpgradeElement>(cards[1]);
    panel._wing = Ptr<Garage::Upgrade::UpgradeElement>(cards[2]);
    panel._durability = Ptr<Garage::Upgrade::UpgradeElement>(cards[3]);
    return panel;
}

Garage::Customize::CustomizePanel& BuildCustomizePanel(GameObject& canvas, const GarageContent& content,
                                                       engine::VirtualCamera* camera) {
    // Under the header come the tabs, a space of 30 and two rows of swatches with their gap, the
    // same 430 the pickers are given.
    const Vec2 size(900.0f, kMargin + kHeaderHeight + 24.0f + Kit::kMinTouch + 30.0f + 2.0f * kSwatchSize.y +
                                kSwatchGap + kMargin);
    // The upgrade panel's arrangement mirrored: the pivot is on the left edge, and resting at -900
    // - 120 = -1020 leaves the right edge 120 outside the canvas.
    auto& panel = Frame<Garage::Customize::CustomizePanel>(
        canvas, "Customize", "CUSTOMIZE", Vec2(0.0f, 0.45f), Vec2(0.0f, 0.45f), Vec2(0.0f, 0.5f), size,
        Vec2(-size.x - 120.0f, 0.0f), camera);
    GameObject& g = panel.gameObject();
    const float tabsY = -(kMargin + kHeaderHeight + 24.0f);
    // The livery tab starts selected, which has to agree with the driver picker being switched off
    // below.
    panel._liveryButton = Ptr<ui::Button>(&Tab(g, "LiveryTab", "LIVERY", Vec2(kMargin, tabsY), true));
    panel._driverButton =
        Ptr<ui::Button>(&Tab(g, "DriverTab", "DRIVER", Vec2(kMargin + 430.0f, tabsY), false));
    // Both pickers are laid out at this one spot, so they would cover each other if both were
    // active.
    const Vec2 rows(kMargin, tabsY - Kit::kMinTouch - 30.0f);
    panel._liveryPicker = Ptr<Garage::Customize::ColorPicker>(&LiveryPicker(g, content.Liveries, rows));
    Garage::Customize::ColorPicker& drivers = DriverPicker(g, content.DriverColors, rows);
    drivers.gameObject().SetActive(false);
    panel._driverPicker = Ptr<Garage::Customize::ColorPicker>(&drivers);
    return panel;
}

}  // namespace Scenes
