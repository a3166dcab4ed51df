// The race interface's screens over the 3D view: the qualifying lap's caption, the grid screen with the
// compounds to start on, and the tutorial's four prompt cards.
#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Outline.h"
#include "game/Game/QualiCar.h"
#include "game/Game/TutorialView.h"
#include "game/Racing/RaceStartView.h"
#include "game/Racing/TyreLifetimeCalc.h"
#include "game/Scenes/RaceHudParts.h"
#include "game/Scenes/UiKit.h"

namespace Scenes::hud {

using engine::Ptr;
using namespace engine::ui;
using namespace Kit;

namespace {

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for a
// negative char, which a letter outside ASCII can give.
std::string Upper(std::string s) {
    for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// What a compound is good for, by its place among the compounds offered (softest first).
const char* CompoundNote(size_t k, size_t count) {
    // The first place is tested before the last, so a single compound reads FASTEST. Three give
    // FASTEST, BALANCED, LASTS LONGEST.
    if (k == 0) return "FASTEST";
    if (k + 1 == count) return "LASTS LONGEST";
    return "BALANCED";
}

}  // namespace

void BuildQualiBanner(GameObject& canvas, Blockers& blockers) {
    RectTransform& r = CreateUiObject(canvas, "QualiBanner");
    r.Stretch();
    GameObject& banner = r.gameObject();
    // A tap anywhere hurries the lap on.
    Image& catcher = banner.AddComponent<Image>();
    // Fully transparent: the image is there to catch the tap, not to be seen.
    catcher.SetColor(Color(0.0f, 0.0f, 0.0f, 0.0f));
    Button& skip = banner.AddComponent<Button>();
    skip.SetColors(ColorBlock{kWhite, kWhite, kWhite});

    // Between the standings' place and the lap counter, as the radio is.
    Image& card = Panel(banner, "Card", kTop, Vec2(0.0f, -kEdge), Vec2(620.0f, 176.0f), kPanel, Taps::Pass);
    Label(card.gameObject(), "Title", "QUALIFYING LAP", kTop, Vec2(0.0f, -14.0f), Vec2(590.0f, 70.0f), 56.0f,
          HorizontalAlign::Center)
        .SetBold(true);
    Label(card.gameObject(), "Hint", "A look round the track. Tap to skip.", kBottom, Vec2(0.0f, 20.0f),
          Vec2(590.0f, 56.0f), 38.0f, HorizontalAlign::Center)
        .SetColor(kDim);
    // Hidden until the qualifying car shows it through the pointer handed over below.
    banner.SetActive(false);
    // Only the card keeps the labels off. The banner itself fills the canvas and would leave them
    // no room at all.
    blockers.elements.push_back(card.rectTransform());

    // The qualifying car runs the banner; it is built before the interface.
    if (auto* quali = canvas.Parent() ? canvas.Parent()->GetComponentInChildren<QualiCar>(true) : nullptr) {
        // With no parent or no qualifying car this is skipped, and the banner simply stays hidden.
        quali->_banner = Ptr<GameObject>(&banner);
        quali->_skip = Ptr<Button>(&skip);
    }
}

void BuildGridScreen(GameObject& canvas, const std::vector<Properties::TyreRef>& tyres, Blockers& blockers) {
    const float cardWidth = 330.0f, gap = 30.0f;
    // Each card takes 360 with its gap, plus 80 for the margins: three compounds give 1160, while
    // one or two fall back to 1060. Five give 1880, the most that fits a canvas 1920 wide.
    const float width = std::max(1060.0f, float(tyres.size()) * (cardWidth + gap) + 80.0f);
    // Below the lap counter's corner, above the bottom edge.
    Image& panel =
        Panel(canvas, "RaceStartView", kCentre, Vec2(0.0f, -50.0f), Vec2(width, 780.0f), kPanel, Taps::Pass);
    // Makes the panel take taps itself, so that one between the cards does not fall through to
    // what lies behind.
    panel.SetRaycastTarget(true);
    GameObject& p = panel.gameObject();
    CanvasGroup& group = p.AddComponent<CanvasGroup>();
    // Unlike the banner, the screen stays active while hidden: it is invisible and lets taps
    // through. Whatever shows it has to undo both settings.
    group.SetAlpha(0.0f);
    group.SetBlocksRaycasts(false);
    auto& view = p.AddComponent<Racing::RaceStartView>();
    Label(p, "GridCaption", "YOUR GRID POSITION", kTop, Vec2(0.0f, -26.0f), Vec2(width - 60.0f, 46.0f),
          kMinFont, HorizontalAlign::Center)
        .SetColor(kDim);
    view._quali = Ptr<Text>(&Label(p, "Quali", "", kTop, Vec2(0.0f, -72.0f), Vec2(width - 60.0f, 84.0f),
                                   68.0f, HorizontalAlign::Center));
    view._quali->SetBold(true);
    Label(p, "Choose", "CHOOSE YOUR STARTING TYRES", kTop, Vec2(0.0f, -176.0f), Vec2(width - 60.0f, 56.0f),
          42.0f, HorizontalAlign::Center)
        .SetBold(true);

    // Set before the loop, because each card's gradient starts from _defaultGrad.
    view._defaultGrad = ColorGradient{Color(0.62f, 0.65f, 0.7f, 1.0f), Color(0.72f, 0.75f, 0.8f, 1.0f)};
    view._selectedGrad = ColorGradient{Color(1.0f), Color(1.0f)};
    // Centres the row on the panel: three cards stand at -360, 0 and 360. With no compounds size()
    // - 1 wraps round, but then the loop does not run and the value goes unused.
    const float first = -(cardWidth + gap) * float(tyres.size() - 1) / 2.0f;
    for (size_t k = 0; k < tyres.size(); ++k) {
        const Properties::TyreRef& tyre = tyres[k];
        const Vec2 at(first + (cardWidth + gap) * float(k), -16.0f);
        Button& b = FaceButton(p, "Tyre " + tyre->Name, "hud_face_dark", Upper(tyre->Name), kCentre, at,
                               Vec2(cardWidth, 340.0f), 48.0f);
        GameObject& g = b.gameObject();
        Text* name = b.GetComponentInChildren<Text>(true);
        // Moves the button's own text down to make room for the icon. With anchor and pivot both
        // at the top, -180 runs from the card's top edge to the text's: the icon ends at 174, the
        // name fills 180 to 240 and the note starts at 240.
        name->rectTransform()->SetAnchor(kTop);
        name->rectTransform()->SetPivot(kTop);
        name->rectTransform()->SetAnchoredPosition(Vec2(0.0f, -180.0f));
        name->rectTransform()->SetSize(Vec2(cardWidth - 20.0f, 60.0f));
        g.AddComponent<Gradient>().SetValue(view._defaultGrad);
        // The chosen compound wears a bright frame and a check mark.
        Image& selected = Box(g, "Selected", kCentre, Vec2(0.0f), Vec2(cardWidth + 16.0f, 356.0f),
                              Color(1.0f, 0.8f, 0.2f, 1.0f));
        selected.SetSprite("hud_frame");
        // Sliced, so the picture's rounded corners keep their shape when it is stretched to the
        // card. The frame is 16 larger than the card each way and stands out by 8 on every side.
        selected.SetType(ImageType::Sliced);
        // The frame lies over the button, so it must leave the taps to it.
        selected.SetRaycastTarget(false);
        Image& check = Box(selected.gameObject(), "Check", kTopRight, Vec2(14.0f), Vec2(74.0f), kGreen);
        check.SetSprite("circle");
        check.SetRaycastTarget(false);
        Icon(check.gameObject(), "Mark", "check", kCentre, Vec2(0.0f), Vec2(48.0f));
        // The check mark is a child of the frame, so the two show and hide together.
        selected.gameObject().SetActive(false);

        Icon(g, "Icon", tyre->Icon, kTop, Vec2(0.0f, -18.0f), Vec2(156.0f));
        Label(g, "Note", CompoundNote(k, tyres.size()), kTop, Vec2(0.0f, -240.0f),
              Vec2(cardWidth - 16.0f, 44.0f), kMinFont, HorizontalAlign::Center)
            .SetColor(kDim);
        Text& laps = Label(g, "Laps", "", kBottom, Vec2(0.0f, 16.0f), Vec2(cardWidth - 20.0f, 46.0f), 38.0f,
                           HorizontalAlign::Center);
        laps.SetBold(true);
        // The label is built empty; the component beside it is told which compound it is for.
        laps.gameObject().AddComponent<Racing::TyreLifetimeCalc>().Tyre = tyre;
        // The race simulation also searches these pairs for its planned compound and clicks the
        // button found, so tyre and button must belong together.
        view._tyreButtons.push_back({tyre, Ptr<Button>(&b)});
    }
    Button& start = FaceButton(p, "Start", "hud_face_light", "START", kBottom, Vec2(0.0f, 34.0f),
                               Vec2(460.0f, 140.0f), 60.0f);
    start.GetComponent<Image>()->SetColor(Color(0.35f, 1.0f, 0.45f, 1.0f));
    start.GetComponentInChildren<Text>(true)->SetColor(kInk);
    // The race simulation clicks this one too, after choosing its compound.
    view._start = Ptr<Button>(&start);
    blockers.elements.push_back(panel.rectTransform());
}

namespace {

struct Prompt {
    const char* name;
    const char* title;
    const char* body;
    // Where the arrow points from above: a point of the canvas by its anchor and offset.
    Vec2 arrowAnchor;
    // In canvas units from the anchor, so a point left of a right-hand corner has a negative x.
    Vec2 arrowAt;
};

// Builds one prompt, hidden, and returns it; the caller must keep the reference, as the view needs
// it to show the prompt.
GameObject& BuildPrompt(GameObject& holder, const Prompt& prompt, Blockers& blockers) {
    RectTransform& r = CreateUiObject(holder, prompt.name);
    // Holder and prompt both fill the canvas, which makes the arrow's anchor a corner of the
    // canvas rather than of the card.
    r.Stretch();
    GameObject& g = r.gameObject();
    Image& card = Panel(g, "Card", kCentre, Vec2(0.0f, 160.0f), Vec2(1040.0f, 420.0f), kCard, Taps::Pass);
    card.SetRaycastTarget(true);
    auto& rim = card.gameObject().AddComponent<Outline>();
    rim.SetEffectColor(Color(1.0f, 0.7f, 0.2f, 0.9f));
    rim.SetEffectDistance(Vec2(4.0f, -4.0f));
    GameObject& c = card.gameObject();
    Label(c, "Title", prompt.title, kTop, Vec2(0.0f, -22.0f), Vec2(980.0f, 72.0f), 60.0f,
          HorizontalAlign::Center)
        .SetBold(true);
    Text& body = Label(c, "Body", prompt.body, kTop, Vec2(0.0f, -104.0f), Vec2(960.0f, 160.0f), 40.0f,
                       HorizontalAlign::Center);
    body.SetWordWrap(true);
    // Aligned to the top, so that short and long texts start at the same height under the title.
    body.SetAlignment(HorizontalAlign::Center, VerticalAlign::Top);
    Icon(c, "Tap", "hud_tap", kBottomLeft, Vec2(40.0f, 36.0f), Vec2(64.0f), kOrange);
    Label(c, "Continue", "TAP ANYWHERE TO GO ON", kBottomLeft, Vec2(116.0f, 40.0f), Vec2(560.0f, 56.0f),
          40.0f, HorizontalAlign::Left)
        .SetColor(kOrange);
    // A button to tap for those who look for one; any release dismisses the card in any case.
    FaceButton(c, "GotIt", "hud_face_orange", "GOT IT", kBottomRight, Vec2(-28.0f, 22.0f),
               Vec2(250.0f, 124.0f), 44.0f);
    Icon(g, "Arrow", "hud_arrow_down", prompt.arrowAnchor, prompt.arrowAt, Vec2(110.0f), kOrange);
    blockers.elements.push_back(card.rectTransform());
    g.SetActive(false);
    return g;
}

}  // namespace

// Call it after the action buttons are built, since its last step looks them up under the canvas.
void BuildTutorial(GameObject& canvas, Blockers& blockers) {
    RectTransform& r = CreateUiObject(canvas, "Tutorial");
    r.Stretch();
    GameObject& holder = r.gameObject();
    auto& view = holder.AddComponent<TutorialView>();

    // The arrows stand over the controls they are about.
    const float pitX = -(kEdge + 2.0f * (kActionSize.x + kActionGap) + kPitSize.x * 0.5f - 55.0f);
    // Each arrow is 110 wide and placed by its corner, so taking off 55 brings its middle over the
    // button's. For the knock-out button, 24 + 105 - 55 puts the arrow's edge 74 from the right
    // and its middle at 129, the button's own centre.
    const float boostX = -(kEdge + kActionSize.x + kActionGap + kActionSize.x * 0.5f - 55.0f);
    const float koX = -(kEdge + kActionSize.x * 0.5f - 55.0f);
    // 24 + 176 + 8 = 208: the arrow's tip stays 8 clear of the buttons' top edge.
    const float above = kEdge + kActionSize.y + 8.0f;
    const Prompt prompts[] = {
        {"Vitals", "YOU ARE THE STRATEGIST",
         "Your car drives itself. Keep an eye on its tyres, fuel and damage here: worn tyres, low fuel and "
         "damage "
         "all cost speed.",
         kBottomLeft, Vec2(kEdge + 420.0f, kEdge + 262.0f)},
        {"Pit", "TIME FOR A PIT STOP",
         "Your tyres are wearing out. Tap PIT STOP, choose new tyres and whether to repair: your car turns "
         "into the "
         "pit lane on its way round.",
         kBottomRight, Vec2(pitX, above)},
        {"Boost", "BOOST",
         "Tap BOOST for five seconds of extra speed. It recharges while you race; the shade on the button "
         "shows "
         "how long until it is ready again.",
         kBottomRight, Vec2(boostX, above)},
        {"Knockout", "KNOCK-OUT",
         "When a rival comes close, KNOCK-OUT turns green: tap it then to send that car spinning. The hit "
         "costs "
         "your own car a little damage.",
         kBottomRight, Vec2(koX, above)},
    };
    // The prompts are taken by index, so the order of the array above must match these four lines.
    view._vitals = Ptr<GameObject>(&BuildPrompt(holder, prompts[0], blockers));
    view._pit = Ptr<GameObject>(&BuildPrompt(holder, prompts[1], blockers));
    view._boost = Ptr<GameObject>(&BuildPrompt(holder, prompts[2], blockers));
    view._knockout = Ptr<GameObject>(&BuildPrompt(holder, prompts[3], blockers));
    // The paths must match the names the buttons were built with. One that is not found leaves its
    // pointer in the view unset, without an error.
    for (auto [name, group] : {std::pair{"PlayerCarView/PitButton", &view._pitButton},
                               std::pair{"PlayerCarView/BoostButton", &view._boostButton},
                               std::pair{"PlayerCarView/KOButton", &view._koButton}})
        if (GameObject* g = canvas.FindChild(name)) *group = Ptr<CanvasGroup>(g->GetComponent<CanvasGroup>());
}

}  // namespace Scenes::hud
