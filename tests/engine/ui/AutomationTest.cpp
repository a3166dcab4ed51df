/*
 * Plays the part of an automated tester: it lists the widgets a player can see, finds one by path
 * or text, and taps its centre. The Automation fixture builds a HUD that mixes visible and hidden
 * elements, and each test then covers, moves or fades parts of it and asks again, since a result
 * describes the scene only as it was when queried. Rectangles and centres are in reference
 * coordinates, with y growing upwards from the bottom of the screen, and TapAt takes such a centre
 * unchanged. Taps are checked through the click counters given to the buttons.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"

using namespace uitest;

namespace {

Text& Label(UiTest& t, RectTransform& rt, const std::string& s) {
    (void)t;
    Text& text = rt.gameObject().AddComponent<Text>();
    text.SetText(s);
    return text;
}

// GoogleTest builds a new fixture for each test, so changes to the HUD or to pitClicks do not
// carry over to the next one.
class Automation : public UiTest {
protected:
    // A HUD: a pit button with its caption, a money label, a hidden prompt, a faded timer panel and a
    // driver message box scaled to nothing.
    Automation() {
        pit = &MakeButton("Pit", Vec2(-400.0f, -300.0f), Vec2(200.0f, 80.0f), pitClicks);
        RectTransform& caption = Element("Caption", Vec2(0.0f), Vec2(200.0f, 80.0f), &pit->gameObject());
        Label(*this, caption, "PIT STOP");
        RectTransform& money = Element("Money", Vec2(700.0f, 480.0f), Vec2(300.0f, 60.0f));
        Label(*this, money, "1200 <sprite=0>");
        RectTransform& prompt = Element("Prompt", Vec2(0.0f), Vec2(600.0f, 200.0f));
        Label(*this, prompt, "Tap to go on");
        prompt.gameObject().SetActive(false);
        RectTransform& timer = Element("Timer", Vec2(-400.0f, -200.0f), Vec2(200.0f, 60.0f));
        // The alpha sits on the parent only; the Time label below it has to disappear through its
        // group.
        timer.gameObject().AddComponent<CanvasGroup>().SetAlpha(0.0f);
        Label(*this, Element("Time", Vec2(0.0f), Vec2(200.0f, 60.0f), &timer.gameObject()), "12.34");
        RectTransform& message = Element("Message", Vec2(400.0f, 0.0f), Vec2(400.0f, 200.0f));
        // Confirm keeps its own size and scale, so it is hidden only because its parent's zero
        // scale reaches it.
        message.transform().SetLocalScale(Vec3(0.0f));
        int unused = 0;
        MakeButton("Confirm", Vec2(0.0f), Vec2(100.0f, 50.0f), unused, &message.gameObject());
    }

    Button* pit = nullptr;
    int pitClicks = 0;
};

TEST_F(Automation, ListsWhatThePlayerCanSeeInDrawOrder) {
    std::vector<WidgetInfo> widgets = VisibleWidgets(scene);
    // The three are the pit button, its caption and the money label. The prompt is inactive, the
    // timer has alpha 0 and the message has scale 0.
    ASSERT_EQ(widgets.size(), 3u);

    EXPECT_EQ(widgets[0].path, "Canvas/Pit");
    EXPECT_EQ(widgets[0].type, "Button");
    // The button has no text of its own: this is the caption of its child.
    EXPECT_EQ(widgets[0].text, "PIT STOP");
    // The offset (-400, -300) from the canvas centre (960, 540) puts the button's centre at (560,
    // 240); taking off half its size, (100, 40), gives the corner (460, 200).
    ExpectRectNear(widgets[0].rect, Rect{460, 200, 200, 80});
    EXPECT_TRUE(widgets[0].interactable);
    EXPECT_TRUE(widgets[0].takesInput);
    EXPECT_FLOAT_EQ(widgets[0].alpha, 1.0f);

    EXPECT_EQ(widgets[1].path, "Canvas/Pit/Caption");
    EXPECT_EQ(widgets[1].type, "Text");
    EXPECT_FALSE(widgets[1].takesInput);

    EXPECT_EQ(widgets[2].path, "Canvas/Money");
    // The sprite tag is dropped from the reported text, but the space before it stays.
    EXPECT_EQ(widgets[2].text, "1200 ");

    // The state of the groups shows in the dump.
    auto& group = pit->gameObject().AddComponent<CanvasGroup>();
    group.SetAlpha(0.5f);
    group.SetInteractable(false);
    widgets = VisibleWidgets(scene);
    EXPECT_FALSE(widgets[0].interactable);
    EXPECT_FLOAT_EQ(widgets[0].alpha, 0.5f);
    group.SetAlpha(0.0f);
    // The group hides the button and the caption below it, which leaves the money label.
    EXPECT_EQ(VisibleWidgets(scene).size(), 1u);
}

TEST_F(Automation, FindsAWidgetByTextOrPathAndTapsItsCentre) {
    // The first field is the path and the second the text. An empty field does not restrict the
    // search, and part of the text is enough: PIT finds PIT STOP.
    auto byText = FindWidget(scene, {"", "PIT"});
    ASSERT_TRUE(byText);
    EXPECT_EQ(byText->widget.path, "Canvas/Pit");
    EXPECT_EQ(byText->center, Vec2(560.0f, 240.0f));
    EXPECT_TRUE(byText->reachable);

    auto byPath = FindWidget(scene, {"Canvas/Pit", ""});
    ASSERT_TRUE(byPath);
    EXPECT_EQ(byPath->center, byText->center);

    // Labels that take no input, hidden and scaled-away widgets are not found.
    EXPECT_FALSE(FindWidget(scene, {"", "1200"}));
    EXPECT_FALSE(FindWidget(scene, {"", "Tap to go on"}));
    EXPECT_FALSE(FindWidget(scene, {"Canvas/Message/Confirm", ""}));
    EXPECT_FALSE(FindWidget(scene, {"Canvas/Pit", "CANCEL"})) << "every given field must match";
    // With both fields empty nothing is found, rather than the first widget.
    EXPECT_FALSE(FindWidget(scene, {}));

    TapAt(scene, byText->center);
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(pitClicks, 1);
}

TEST_F(Automation, SaysWhenAFoundWidgetIsCovered) {
    // The panel is 50 wide and the button 200, so the button's sides stay free. It still counts as
    // covered, because the panel lies over the centre, where a tap would land.
    Panel("Blocker", Vec2(-400.0f, -300.0f), Vec2(50.0f));
    auto found = FindWidget(scene, {"", "PIT STOP"});
    ASSERT_TRUE(found);
    EXPECT_FALSE(found->reachable);
}

// All the buttons at once, each as FindWidget gives it: the pit button covered, another free.
TEST_F(Automation, ListsEveryVisibleButtonAsFindWidgetWould) {
    int clicks = 0;
    MakeButton("Go", Vec2(300.0f, 300.0f), Vec2(100.0f), clicks);
    Panel("Blocker", Vec2(-400.0f, -300.0f), Vec2(50.0f));
    const std::vector<WidgetMatch> buttons = VisibleButtons(scene);
    ASSERT_EQ(buttons.size(), 2u) << "the message's button, scaled to nothing, is not among them";
    EXPECT_EQ(buttons[0].widget.path, "Canvas/Pit");
    EXPECT_EQ(buttons[0].widget.text, "PIT STOP");
    EXPECT_FALSE(buttons[0].reachable) << "covered by the blocker";
    EXPECT_EQ(buttons[1].widget.path, "Canvas/Go");
    EXPECT_TRUE(buttons[1].reachable);
    // Looking each button up again by its path ties the two queries together: they must agree on
    // centre and reachability, for the covered button as well as the free one.
    for (const WidgetMatch& b : buttons) {
        const auto found = FindWidget(scene, {b.widget.path, ""});
        ASSERT_TRUE(found);
        EXPECT_EQ(found->reachable, b.reachable) << b.widget.path;
        EXPECT_EQ(found->center, b.center) << b.widget.path;
    }
}

// A panel moved out of view (a player panel slid below the screen) takes its buttons out of sight
// and out of a finger's reach: a tester cannot find them.
TEST_F(Automation, AWidgetParkedBesideTheScreenIsOutOfReach) {
    // The centre moves to y = 540 - 1200 = -660, so even the top edge, at -620, is below the
    // screen.
    pit->GetComponent<RectTransform>()->SetAnchoredPosition(Vec2(-400.0f, -1200.0f));
    EXPECT_FALSE(FindWidget(scene, {"", "PIT STOP"}));
}

TEST_F(Automation, PrefersTheTopmostReachableMatch) {
    int first = 0, second = 0;
    Button& a = MakeButton("A", Vec2(0.0f, 300.0f), Vec2(100.0f), first);
    Label(*this, Element("L", Vec2(0.0f), Vec2(100.0f), &a.gameObject()), "GO");
    Button& b = MakeButton("B", Vec2(300.0f, 300.0f), Vec2(100.0f), second);
    Label(*this, Element("L", Vec2(0.0f), Vec2(100.0f), &b.gameObject()), "GO");
    // Both buttons match and both are free, so the one made later, which is drawn on top, wins.
    EXPECT_EQ(FindWidget(scene, {"", "GO"})->widget.path, "Canvas/B");
    Panel("CoverB", Vec2(300.0f, 300.0f), Vec2(120.0f));
    // B still matches and is still drawn above A, but it is covered now: being reachable counts
    // for more than draw order.
    EXPECT_EQ(FindWidget(scene, {"", "GO"})->widget.path, "Canvas/A");
}

TEST_F(Automation, ReferencePointsMapToTheScreenWhateverItsSize) {
    Screen::SetSize(1170, 540);  // a wide phone at half the height: 2340 x 1080 reference pixels
    scene.Step(1.0f / 60.0f);
    // One reference pixel is half a screen pixel here, so 2340 x 1080 maps to 1170 x 540. The next
    // check goes the other way.
    EXPECT_EQ(ReferenceToScreen(scene, Vec2(2340.0f, 1080.0f)), Vec2(1170.0f, 540.0f));
    EXPECT_EQ(ScreenToReference(scene, Vec2(585.0f, 270.0f)), Vec2(1170.0f, 540.0f));

    auto found = FindWidget(scene, {"Canvas/Pit", ""});
    ASSERT_TRUE(found);
    // The reference width is now 2340, which moves the centre from x = 960 to 1170 and the button
    // to 770. The height is still 1080, so y stays 240.
    EXPECT_EQ(found->center, Vec2(1170.0f - 400.0f, 240.0f)) << "centred elements stay centred";
    // The centre goes in as reference coordinates, (770, 240), although the screen pixel it stands
    // for is (385, 120).
    TapAt(scene, found->center);
    scene.Step(1.0f / 60.0f);
    EXPECT_EQ(pitClicks, 1);
    EXPECT_EQ(scene.System<EventSystem>().ClickCount(), 1u);
}

// Uses the plain UiTest fixture, without the HUD above, so the box is the only widget listed.
TEST_F(UiTest, ElementsOfACanvasThatScalesDifferentlyAreReportedInReferenceCoordinates) {
    GameObject& hud = scene.CreateGameObject("Hud");
    Canvas& top = hud.AddComponent<Canvas>();
    top.SetSortOrder(1);  // the reference canvas: its scaling is the reference
    GameObject& world = scene.CreateGameObject("Half");
    Canvas& half = world.AddComponent<Canvas>();
    half.SetScaling(CanvasScaling{Vec2(3840.0f, 2160.0f)});  // half a reference pixel per unit
    RectTransform& box = CreateUiObject(world, "Box");
    // Anchor and pivot at zero put the box's corner on the canvas origin, so only the scale
    // affects the result: 200 units at half a reference pixel each give 100.
    box.SetAnchor(Vec2(0.0f));
    box.SetPivot(Vec2(0.0f));
    box.SetSizeDelta(Vec2(200.0f));
    box.gameObject().AddComponent<Image>();
    auto widgets = VisibleWidgets(scene);
    ASSERT_EQ(widgets.size(), 1u);
    ExpectRectNear(widgets[0].rect, Rect{0, 0, 100, 100});
}

}  // namespace
