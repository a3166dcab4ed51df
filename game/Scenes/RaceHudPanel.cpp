// The player car panel of the race interface: the card with the portrait, the lap and the tyre, fuel
// and damage bars (bottom left), the pit, boost and knock-out buttons (bottom right) with the pit
// stop's panels and timer above them, and the driver's radio (top middle).
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Outline.h"
#include "game/Racing/Car/Views/BoostButton.h"
#include "game/Racing/Car/Views/DriverMessageView.h"
#include "game/Racing/Car/Views/KOButton.h"
#include "game/Racing/Car/Views/PitButton.h"
#include "game/Racing/Car/Views/PlayerCarView.h"
#include "game/Racing/TyreLifetimeCalc.h"
#include "game/Scenes/RaceHudParts.h"
#include "game/Scenes/UiKit.h"

namespace Scenes::hud {

using engine::Ptr;
using namespace engine::ui;
using namespace Kit;

namespace {

// A word over a bar, readable on the bar and on its empty back alike.
Text& BarWord(GameObject& parent, const std::string& word, Vec2 pos) {
    // The word is also the object's name.
    Text& t = Label(parent, word, word, kLeft, pos, Vec2(150.0f, 40.0f), kMinFont, HorizontalAlign::Left);
    t.SetBold(true);
    auto& rim = t.gameObject().AddComponent<Outline>();
    // The rim is dark and nearly opaque, which sets the letters off from a bright fill.
    rim.SetEffectColor(Color(0.0f, 0.0f, 0.0f, 0.85f));
    rim.SetEffectDistance(Vec2(2.0f, -2.0f));
    return t;
}

// Builds the card and fills in the view's pointers as it goes. The three bars come from one loop
// over a table, and the row's index decides which of the view's fields receive the widgets.
void BuildVitals(GameObject& p, Racing::Car::Views::PlayerCarView& view, Blockers& blockers) {
    constexpr float kWidth = 704.0f, kHeight = 258.0f;
    Image& card = Panel(p, "Vitals", kBottomLeft, Vec2(kEdge), Vec2(kWidth, kHeight), kCard, Taps::Pass);
    GameObject& c = card.gameObject();
    blockers.elements.push_back(card.rectTransform());

    // The portrait reaches from 18 to 182, which is why the texts and bars to its right start at
    // 204.
    Image& icon = Icon(c, "DriverIcon", "portrait", kLeft, Vec2(18.0f, 0.0f), Vec2(164.0f));
    view._driverIcon = Ptr<Image>(&icon);

    // The player's own lap, apart from the race's lap counter at the top.
    Label(c, "LapCaption", "YOUR CAR", kTopLeft, Vec2(204.0f, -14.0f), Vec2(190.0f, 56.0f), kMinFont,
          HorizontalAlign::Left)
        .SetColor(kDim);
    view._lapText = Ptr<Text>(&Label(c, "Lap", "LAP 0", kTopLeft, Vec2(400.0f, -12.0f), Vec2(286.0f, 58.0f),
                                     48.0f, HorizontalAlign::Right));
    view._lapText->SetBold(true);

    struct Row {
        const char* name;
        const char* word;
        const char* icon;
        Color color;
    };
    // The order matters: the branches at the end of the loop take index 0 as the tyres, 1 as the
    // fuel and the last as the car's health. Moving a row here means moving its branch too.
    const Row rows[] = {{"Tyre", "TYRES", "tyre", kWhite},
                        {"Fuel", "FUEL", "fuel", Color(0.98f, 0.76f, 0.2f, 1.0f)},
                        {"Health", "CAR", "hud_car", Color(0.25f, 0.85f, 0.4f, 1.0f)}};
    for (int i = 0; i < 3; ++i) {
        const Row& row = rows[i];
        // The rows start 84, 140 and 196 units below the card's top. The last ends at 246, inside
        // the height of 258.
        RectTransform& line = Element(c, row.name + std::string("Row"), kTopLeft,
                                      Vec2(204.0f, -84.0f - 56.0f * float(i)), Vec2(486.0f, 50.0f));
        GameObject& l = line.gameObject();
        Image& mark = Icon(l, "Icon", row.icon, kLeft, Vec2(0.0f), Vec2(48.0f), i == 0 ? kWhite : kDim);
        // Back, fill and word share one place and are made in this order, so that the fill covers
        // the back and the word stays readable over both.
        Image& back = Box(l, "Back", kLeft, Vec2(60.0f, 0.0f), Vec2(268.0f, 40.0f), kDark);
        back.SetRaycastTarget(false);
        // The warning rim goes round the whole bar, so it shows whatever the fill's colour and length.
        auto& outline = back.gameObject().AddComponent<Outline>();
        outline.SetEffectDistance(Vec2(5.0f, -5.0f));
        // Off until the view, which is given the outline below, turns the warning on.
        outline.SetEnabled(false);
        Image& fill = Bar(l, "Bar", Vec2(60.0f, 0.0f), Vec2(268.0f, 40.0f), row.color);
        // Starts 10 units inside the bar's left end.
        BarWord(l, row.word, Vec2(70.0f, 0.0f));
        // The bar ends at 60 + 268 = 328, so this text starts 12 units after it.
        Text& info = Label(l, "Info", "", kLeft, Vec2(340.0f, 0.0f), Vec2(146.0f, 50.0f), kMinFont,
                           HorizontalAlign::Left);
        info.SetBold(true);
        // The tyre row hands over its back and its icon as well; the fuel and health rows give
        // only the fill, the text and the rim.
        if (i == 0) {
            view._tyre = Ptr<Image>(&fill);
            view._tyreBack = Ptr<Image>(&back);
            view._tyreIcon = Ptr<Image>(&mark);
            view._tyreInfo = Ptr<Text>(&info);
            view._tyreOut = Ptr<Outline>(&outline);
        } else if (i == 1) {
            view._fuel = Ptr<Image>(&fill);
            view._fuelInfo = Ptr<Text>(&info);
            view._fuelOut = Ptr<Outline>(&outline);
        } else {
            view._health = Ptr<Image>(&fill);
            view._healthInfo = Ptr<Text>(&info);
            view._healthOut = Ptr<Outline>(&outline);
        }
    }
}

// The parts the boost and the knock-out buttons share: the face, an icon, the caption, the status in
// words and the cooldown's overlay over all of them.
template <class T>
T& ActionButton(GameObject& p, const std::string& name, const std::string& caption, const std::string& icon,
                Vec2 pos, bool tutorial, Blockers& blockers) {
    Button& b = FaceButton(p, name, "hud_face_light", caption, kBottomRight, pos, kActionSize, 36.0f);
    GameObject& g = b.gameObject();
    // Fetched before the status label exists, while the caption is the one text made for this
    // button. Once there are two, the search could return the wrong one. The flag lets it find
    // inactive objects too.
    Text* text = b.GetComponentInChildren<Text>(true);
    text->rectTransform()->SetAnchor(kTop);
    text->rectTransform()->SetPivot(kTop);
    // The icon hangs 12 below the top and is 74 high, so the caption starts right under it at 86.
    text->rectTransform()->SetAnchoredPosition(Vec2(0.0f, -86.0f));
    text->rectTransform()->SetSize(Vec2(kActionSize.x - 10.0f, 44.0f));
    text->SetColor(kInk);
    // Not ready yet: the overlay shows it; the face stays solid.
    b.SetInteractable(false);
    b.SetColors(ColorBlock{kWhite, Color(0.8f, 0.8f, 0.8f, 1.0f), Color(0.86f, 0.86f, 0.86f, 1.0f)});
    if (tutorial) {
        // Out of sight until its tutorial prompt reveals it.
        auto& group = g.AddComponent<CanvasGroup>();
        // Transparency alone would leave a button that can still be pressed, so interaction and
        // raycasts are switched off with it. Whatever reveals the button has to restore all three.
        group.SetAlpha(0.0f);
        group.SetInteractable(false);
        group.SetBlocksRaycasts(false);
    }
    // T can be any component with a `_status` text and an `_overlay` image; those are the two
    // fields this template fills.
    auto& view = g.AddComponent<T>();
    Icon(g, "Icon", icon, kTop, Vec2(0.0f, -12.0f), Vec2(74.0f), kInk);
    Text& status = Label(g, "Status", "", kBottom, Vec2(0.0f, 8.0f), Vec2(kActionSize.x - 10.0f, 42.0f),
                         kMinFont, HorizontalAlign::Center);
    status.SetColor(kInk);
    view._status = Ptr<Text>(&status);
    // Made after the icon, the caption and the status, so it darkens all of them. It is 8 units
    // narrower and 12 shorter than the face, which leaves the face's edge visible.
    Image& overlay = Box(g, "Overlay", kCentre, Vec2(0.0f, 2.0f), kActionSize - Vec2(8.0f, 12.0f),
                         Color(0.02f, 0.03f, 0.05f, 0.6f));
    // A vertical fill lets the view show the remaining wait as a part of the height, by changing
    // one amount and not the size.
    overlay.SetType(ImageType::Filled);
    overlay.SetFillMethod(FillMethod::Vertical);
    overlay.SetRaycastTarget(false);
    view._overlay = Ptr<Image>(&overlay);
    blockers.elements.push_back(b.GetComponent<RectTransform>());
    return view;
}

// A panel above the buttons, at the right edge, with a caption at its top.
Image& PitPanel(GameObject& p, const std::string& name, const std::string& caption, Vec2 size) {
    // The tyre choice, the repair choice and the timer stand in this same corner above the
    // buttons, so they are meant to be seen one at a time and start out hidden.
    Image& panel = Panel(p, name, kBottomRight, Vec2(-kEdge, kPanelsBottom), size, kPanel, Taps::Pass);
    Label(panel.gameObject(), "Title", caption, kTop, Vec2(0.0f, -10.0f), Vec2(size.x - 30.0f, 48.0f), 38.0f,
          HorizontalAlign::Center)
        .SetBold(true);
    return panel;
}

// A choice in a pit panel: a dark face, an icon over its caption, and a line of detail under it.
Button& Choice(GameObject& panel, const std::string& name, const std::string& caption,
               const std::string& icon, const Color& iconColor, Vec2 pos, Vec2 size) {
    Button& b = FaceButton(panel, name, "hud_face_dark", caption, kBottomLeft, pos, size, 38.0f);
    // As in ActionButton, the caption must be found before the caller adds its line of detail,
    // which is a second text.
    Text* text = b.GetComponentInChildren<Text>(true);
    text->rectTransform()->SetAnchor(kTop);
    text->rectTransform()->SetPivot(kTop);
    // The icon takes the space from 10 to 94 below the top, and the caption follows directly.
    text->rectTransform()->SetAnchoredPosition(Vec2(0.0f, -94.0f));
    text->rectTransform()->SetSize(Vec2(size.x - 12.0f, 44.0f));
    Icon(b.gameObject(), "Icon", icon, kTop, Vec2(0.0f, -10.0f), Vec2(84.0f), iconColor);
    return b;
}

// Sets up everything one PitButton works with: the button and its two indicators, the tyre panel,
// the repair panel and the timer. The panels are children of `p`, not of the button, so the
// CanvasGroup that hides the button in the tutorial has no hold over them.
void BuildPitControl(GameObject& p, const std::vector<Properties::TyreRef>& tyres, bool tutorial,
                     Blockers& blockers) {
    using Racing::Car::Views::PitButton;
    // Leaves room for two action buttons, each with its gap, between this button and the right
    // edge.
    const Vec2 at(-(kEdge + 2.0f * (kActionSize.x + kActionGap)), kEdge);
    Button& button =
        FaceButton(p, "PitButton", "hud_face_orange", "PIT STOP", kBottomRight, at, kPitSize, 44.0f);
    GameObject& b = button.gameObject();
    if (tutorial) {
        auto& group = b.AddComponent<CanvasGroup>();
        group.SetAlpha(0.0f);
        group.SetInteractable(false);
        group.SetBlocksRaycasts(false);
    }
    button.SetColors(ColorBlock{kWhite, Color(0.8f, 0.8f, 0.8f, 1.0f), Color(0.7f, 0.7f, 0.7f, 1.0f)});
    auto& pit = b.AddComponent<PitButton>();
    // Both faces are handed over so the view can swap them; the button is built with the orange
    // one.
    pit._orangeSprite = Sprite{"hud_face_orange"};
    pit._redSprite = Sprite{"hud_face_red"};
    blockers.elements.push_back(button.GetComponent<RectTransform>());

    // What the requested stop brings: the compound at the top left, the repair at the top right.
    Image& tyreIndicator = Icon(b, "TyreIndicator", "tyre", kTopLeft, Vec2(-18.0f, 26.0f), Vec2(84.0f));
    Image& repairIndicator = Box(b, "RepairIndicator", kTopRight, Vec2(18.0f, 26.0f), Vec2(76.0f), kGreen);
    repairIndicator.SetSprite("circle");
    repairIndicator.SetRaycastTarget(false);
    Icon(repairIndicator.gameObject(), "Mark", "wrench", kCentre, Vec2(0.0f), Vec2(50.0f));
    // With no stop requested there is nothing to announce, so both indicators start inactive.
    tyreIndicator.gameObject().SetActive(false);
    repairIndicator.gameObject().SetActive(false);
    // The tyre indicator is passed twice: as an object to show or hide, and as an image whose
    // picture can follow the chosen compound.
    pit._tyreIndicator = Ptr<GameObject>(&tyreIndicator.gameObject());
    pit._tyreIndicatorIcon = Ptr<Image>(&tyreIndicator);
    pit._repairIndicator = Ptr<GameObject>(&repairIndicator.gameObject());

    // The compounds, then the repair choice, in panels above the buttons.
    const Vec2 choice(196.0f, 188.0f);
    // Three compounds give 20 + 212 * 3 + 4 = 660. The last choice ends at 640, because its
    // trailing gap of 16 and the added 4 make up a right margin of 20 like the left one.
    const float width = 20.0f + (choice.x + 16.0f) * float(tyres.size()) + 4.0f;
    Image& selection = PitPanel(p, "TyreSelection", "NEW TYRES FOR YOUR STOP", Vec2(width, 266.0f));
    for (size_t k = 0; k < tyres.size(); ++k) {
        // Each entry must point to a compound, as it is read without a test. The panel keeps the
        // order of the list.
        const Properties::TyreRef& tyre = tyres[k];
        std::string name = tyre->Name;
        // The cast matters: a negative char passed to toupper is undefined behaviour. Only the
        // caption is changed; the object's name keeps the compound's own spelling.
        for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        Button& t = Choice(selection.gameObject(), "Tyre " + tyre->Name, name, tyre->Icon, kWhite,
                           Vec2(20.0f + (choice.x + 16.0f) * float(k), 18.0f), choice);
        Text& laps = Label(t.gameObject(), "Laps", "", kBottom, Vec2(0.0f, 8.0f),
                           Vec2(choice.x - 12.0f, 40.0f), kMinFont, HorizontalAlign::Center);
        laps.SetColor(kDim);
        // The label starts empty, and the component beside it is told which compound it stands
        // for.
        laps.gameObject().AddComponent<Racing::TyreLifetimeCalc>().Tyre = tyre;
        // Keeps compound and button together, so a press can be traced back to its tyre without
        // relying on positions.
        pit._tyreButtons.push_back({tyre, Ptr<Button>(&t)});
    }
    selection.gameObject().SetActive(false);
    pit._tyreSelection = Ptr<GameObject>(&selection.gameObject());
    blockers.elements.push_back(selection.rectTransform());

    const Vec2 repairChoice(270.0f, 188.0f);
    // Two choices of 270 with margins of 20 and a gap of 16 between them: 2 * 270 + 56 = 596.
    Image& repair =
        PitPanel(p, "RepairSelection", "REPAIR THE CAR TOO?", Vec2(2.0f * repairChoice.x + 56.0f, 266.0f));
    Button& yes =
        Choice(repair.gameObject(), "Repair", "REPAIR", "wrench", kGreen, Vec2(20.0f, 18.0f), repairChoice);
    Label(yes.gameObject(), "Detail", "LONGER STOP", kBottom, Vec2(0.0f, 8.0f),
          Vec2(repairChoice.x - 12.0f, 40.0f), kMinFont, HorizontalAlign::Center)
        .SetColor(kDim);
    // Starts at 306, which is the left margin, the first choice and the gap.
    Button& no = Choice(repair.gameObject(), "NoRepair", "NO REPAIR", "cross", kDim,
                        Vec2(36.0f + repairChoice.x, 18.0f), repairChoice);
    Label(no.gameObject(), "Detail", "TYRES ONLY", kBottom, Vec2(0.0f, 8.0f),
          Vec2(repairChoice.x - 12.0f, 40.0f), kMinFont, HorizontalAlign::Center)
        .SetColor(kDim);
    pit._repairButton = Ptr<Button>(&yes);
    pit._noRepairButton = Ptr<Button>(&no);
    repair.gameObject().SetActive(false);
    pit._repairSelection = Ptr<GameObject>(&repair.gameObject());
    blockers.elements.push_back(repair.rectTransform());

    // The stop's timer: what the crew is doing and how long the stop has taken.
    Image& timer = Panel(p, "PitTimer", kBottomRight, Vec2(-kEdge, kPanelsBottom), Vec2(470.0f, 190.0f),
                         kPanel, Taps::Pass);
    GameObject& t = timer.gameObject();
    CanvasGroup& group = t.AddComponent<CanvasGroup>();
    // Hidden through its alpha, where the choice panels are deactivated, so the object stays
    // active and can be faded. Raycasts are off because the unseen timer would otherwise lie in
    // the way of taps on the choices in the same corner.
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    Icon(t, "Icon", "hud_stopwatch", kLeft, Vec2(22.0f, 0.0f), Vec2(104.0f));
    Label(t, "Caption", "PIT STOP TIME", kTopLeft, Vec2(146.0f, -12.0f), Vec2(300.0f, 44.0f), kMinFont,
          HorizontalAlign::Left)
        .SetColor(kDim);
    // Aligned to the right edge at 366, just before the unit at 372. A longer time therefore grows
    // to the left and the unit stays where it is.
    pit._pitTimer = Ptr<Text>(&Label(t, "Time", "0.00", kLeft, Vec2(146.0f, 4.0f), Vec2(220.0f, 76.0f), 70.0f,
                                     HorizontalAlign::Right));
    pit._pitTimer->SetBold(true);
    Label(t, "Unit", "s", kLeft, Vec2(372.0f, -4.0f), Vec2(60.0f, 60.0f), 44.0f, HorizontalAlign::Left);
    pit._pitInfo = Ptr<Text>(&Label(t, "Info", "", kBottomLeft, Vec2(146.0f, 12.0f), Vec2(310.0f, 44.0f),
                                    kMinFont, HorizontalAlign::Left));
    pit._pitInfo->SetColor(kOrange);
    pit._pitInfo->SetBold(true);
    pit._timerCG = Ptr<CanvasGroup>(&group);
    blockers.elements.push_back(timer.rectTransform());
}

void BuildRadio(GameObject& p, Blockers& blockers) {
    using Racing::Car::Views::DriverMessageView;
    const Vec2 size(640.0f, 300.0f);
    // The view sits on this outer object, which keeps its place and size, while the box inside it
    // is the part that gets scaled.
    RectTransform& radio = Element(p, "DriverMessage", kTop, Vec2(0.0f, -kEdge), size);
    auto& message = radio.gameObject().AddComponent<DriverMessageView>();
    Image& box = Panel(radio.gameObject(), "Container", kCentre, Vec2(0.0f), size, kCard, Taps::Pass);
    box.SetRaycastTarget(true);  // a tap on the box is the box's, not the track's
    GameObject& c = box.gameObject();
    // At scale zero the box cannot be seen, yet it stays active; the view holds its transform so
    // that it can bring the box up to size.
    box.transform().SetLocalScale(engine::Vec3(0.0f));
    message._container = Ptr<engine::Transform>(&box.transform());
    message._portrait =
        Ptr<Image>(&Icon(c, "Portrait", "portrait", kTopLeft, Vec2(18.0f, -18.0f), Vec2(112.0f)));
    Icon(c, "RadioIcon", "hud_radio", kTopLeft, Vec2(146.0f, -16.0f), Vec2(40.0f), kOrange);
    Label(c, "Title", "TEAM RADIO", kTopLeft, Vec2(196.0f, -14.0f), Vec2(300.0f, 44.0f), kMinFont,
          HorizontalAlign::Left)
        .SetColor(kOrange);
    message._message = Ptr<Text>(&Label(c, "Message", "", kTopLeft, Vec2(146.0f, -60.0f), Vec2(476.0f, 96.0f),
                                        kMinFont, HorizontalAlign::Left));
    message._message->SetWordWrap(true);
    // A short message starts at the first line and does not float in the middle. The area ends 156
    // below the top, just clear of the buttons, which begin at 158.
    message._message->SetAlignment(HorizontalAlign::Left, VerticalAlign::Top);
    message._ignoreButton = Ptr<Button>(&FaceButton(c, "Ignore", "hud_face_dark", "IGNORE", kBottomLeft,
                                                    Vec2(18.0f), Vec2(250.0f, 124.0f), 38.0f));
    // The caption is left empty here and its text handed to the view below, so each message can
    // word its own answer. With 250 and 320 units the two buttons leave 34 between them.
    Button& confirm = FaceButton(c, "Confirm", "hud_face_orange", "", kBottomRight, Vec2(-18.0f, 18.0f),
                                 Vec2(320.0f, 124.0f), 40.0f);
    message._confirmButton = Ptr<Button>(&confirm);
    message._confirmInfo = Ptr<Text>(confirm.GetComponentInChildren<Text>(true));
    blockers.elements.push_back(box.rectTransform());
}

}  // namespace

void BuildPlayerPanel(GameObject& canvas, const std::vector<Properties::TyreRef>& tyres, bool tutorial,
                      Blockers& blockers) {
    using namespace Racing::Car::Views;
    // A screen-high strip along the bottom: it slides out of view as one, its parts anchored to its
    // corners and its top. It draws nothing and takes no taps itself.
    RectTransform& r = CreateUiObject(canvas, "PlayerCarView");
    // The anchors span the bottom edge, so a width delta of 0 means exactly the parent's width,
    // while the height is the plain 1080 set below.
    r.SetAnchors(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f));
    r.SetPivot(Vec2(0.5f, 0.0f));
    r.SetSizeDelta(Vec2(0.0f, 1080.0f));
    r.SetAnchoredPosition(Vec2(0.0f));
    GameObject& p = r.gameObject();
    auto& view = p.AddComponent<PlayerCarView>();

    // Only the vitals receive the PlayerCarView. The pit, boost, knock-out and radio parts each
    // carry a view of their own.
    BuildVitals(p, view, blockers);
    BuildPitControl(p, tyres, tutorial, blockers);
    // One button and one gap to the left of the knock-out button. With the pit button at two, the
    // row reads pit stop, boost, knock-out, and a change to kActionSize or kActionGap moves all of
    // it together.
    ActionButton<BoostButton>(p, "BoostButton", "BOOST", "hud_boost",
                              Vec2(-(kEdge + kActionSize.x + kActionGap), kEdge), tutorial, blockers);
    ActionButton<KOButton>(p, "KOButton", "KNOCK-OUT", "hud_ko", Vec2(-kEdge, kEdge), tutorial, blockers);
    BuildRadio(p, blockers);
}

}  // namespace Scenes::hud
