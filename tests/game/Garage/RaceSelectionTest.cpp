/*
 * Drives the race list of the garage through its own buttons and checks what the player sees, what
 * is saved and which race runs. The fixture fills the race list, a test may replace it, and Launch
 * then starts the game from that list and the current save. Open brings up the panel, Tap presses
 * a card, and the results are read from the widgets, the profile, the save text and the game's
 * current race. Cards count from 1, so card k stands for races[k - 1]. A test that replaces the
 * list must do so before Launch.
 */
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/Garage/GarageFixture.h"
#include "game/Garage/Race/CardPager.h"
#include "game/Garage/Race/RaceElement.h"
#include "game/Vorlo/Data/FileDataSource.h"

using garagetest::GarageTest;

namespace {

// The number is the card's place in the whole list, not on its page: card 6 is still "Card 6" when
// it is shown second on page two.
std::string Card(int k) {
    return "GarageCanvas/Races/Viewport/Row/Card " + std::to_string(k);
}

// Adds three races that differ in what the tests need: one open from the start, one locked at 500
// and one locked at 900.
class RaceSelectionTest : public GarageTest {
protected:
    // Night Bend is given no lap count, so the tests check laps on cards 1 and 2 alone.
    void SetUp() override {
        GarageTest::SetUp();
        races = {Race("Harbour Dash", 0, true, 3), Race("Quarry Loop", 500, false, 4),
                 Race("Night Bend", 900, false)};
    }
    // A card counts as locked while its overlay object is active. A card without an overlay object
    // counts as open too.
    bool Locked(int k) {
        engine::GameObject* overlay = Find(Card(k) + "/Overlay");
        return overlay && overlay->ActiveSelf();
    }
    std::string Text(const std::string& path) {
        auto* t = Get<engine::ui::Text>(path);
        return t ? t->GetText() : "";
    }
    // An empty name means that no race is running, which is how the tests check that a tap started
    // nothing.
    std::string Running() {
        engine::GameObject* race = GameCore::Instance().CurrentRace();
        return race ? race->Name() : "";
    }
};

}  // namespace

TEST_F(RaceSelectionTest, EachCardShowsItsRaceWithTheLapsAndThePrice) {
    Launch();
    Open("Race");
    EXPECT_EQ(Text(Card(1) + "/Face/Name"), "Harbour Dash");
    EXPECT_EQ(Text(Card(1) + "/Face/Laps"), "3 LAPS");
    EXPECT_EQ(Text(Card(2) + "/Face/Laps"), "4 LAPS");
    EXPECT_EQ(Text(Card(2) + "/Overlay/Unlock/Label"), "COST\n500$");
    EXPECT_EQ(Text(Card(3) + "/Overlay/Unlock/Label"), "COST\n900$");
}

TEST_F(RaceSelectionTest, TheUnlockButtonIsUsableExactlyWhileTheMoneyReachesThePrice) {
    struct Case {
        int money;
        bool usable;
    };
    // Each round writes a save and launches again, so the button's first state comes from the
    // saved money. 500 meets the price exactly and 499 is one short.
    for (const Case c : {Case{500, true}, Case{499, false}, Case{5000, true}, Case{0, false}}) {
        WriteSave(R"({"tutorial": "true", "money": ")" + std::to_string(c.money) + R"("})");
        Launch();
        Open("Race");
        EXPECT_EQ(Interactable(Card(2) + "/Overlay/Unlock"), c.usable) << c.money;
    }
    // It follows the money live, as the counter grows after a race.
    profile().Money.SetValue(499);
    // The last launch of the loop is still running with its list open, so these two values reach a
    // button already on screen.
    EXPECT_FALSE(Interactable(Card(2) + "/Overlay/Unlock"));
    profile().Money.SetValue(500);
    EXPECT_TRUE(Interactable(Card(2) + "/Overlay/Unlock"));
}

TEST_F(RaceSelectionTest, UnlockingWithExactlyThePricePaysOnceSavesTheFlagFirstAndHoldsAfterARestart) {
    WriteSave(R"({"tutorial": "true", "money": "500"})");
    Launch();
    Open("Race");
    ASSERT_TRUE(Locked(2));
    std::vector<std::string> writes;
    // Keeps a copy of the save after each change. The hook is set after Launch and Open, so the
    // list holds what the purchase itself writes.
    Vorlo::Data::FileDataSource::SetAfterChange([&] { writes.push_back(ReadSave()); });
    const int before = clicks;
    ASSERT_TRUE(Tap(Card(2) + "/Overlay/Unlock"));
    // The hook refers to the local list, so it is removed as soon as the tap is done.
    Vorlo::Data::FileDataSource::SetAfterChange(nullptr);
    EXPECT_EQ(clicks, before + 1);
    EXPECT_EQ(profile().Money.Value(), 0);
    EXPECT_FALSE(Locked(2));
    // The flag is a JSON boolean under the race's name and "_unlocked", written before the money.
    ASSERT_EQ(writes.size(), 2u);
    // The first copy already has the flag while the money still reads 500. A stop between the two
    // writes would therefore leave the race open and unpaid, not paid for and still locked.
    const auto first = Vorlo::Data::Json::parse(writes[0]);
    EXPECT_EQ(first["Quarry Loop_unlocked"], true);
    EXPECT_EQ(first["money"], "500");
    EXPECT_EQ(Save()["money"], "0");
    EXPECT_TRUE(Locked(3)) << "only the bought race opens";
    EXPECT_FALSE(Interactable(Card(3) + "/Overlay/Unlock"));

    // The second launch rebuilds the garage from the save, so the open card now rests on the
    // stored flag.
    Launch();
    Open("Race");
    EXPECT_FALSE(Locked(2)) << "still unlocked after a restart";
    EXPECT_EQ(profile().Money.Value(), 0);
    ASSERT_TRUE(Tap(Card(2) + "/Face"));
    EXPECT_EQ(Running(), "Quarry Loop");
}

TEST_F(RaceSelectionTest, ARaceOpenFromTheStartNeedsNoPurchaseAndALockedOneCannotBeStarted) {
    Launch();
    Open("Race");
    EXPECT_FALSE(Locked(1));
    EXPECT_FALSE(Save().contains("Harbour Dash_unlocked")) << "reading the flag writes nothing";
    // The overlay covers a locked card's face: a tap there starts nothing.
    auto match = engine::ui::FindWidget(scene(), {Card(2) + "/Face", ""});
    ASSERT_TRUE(match.has_value());
    EXPECT_FALSE(match->reachable);
    // The tap goes to the point itself, because the face can be found there but not reached.
    engine::ui::TapAt(scene(), match->center);
    Step();
    EXPECT_EQ(Running(), "");
    ASSERT_TRUE(Tap(Card(1) + "/Face"));
    EXPECT_EQ(Running(), "Harbour Dash");
}

TEST_F(RaceSelectionTest, CardKStartsRaceKWhateverItsName) {
    // The names are out of alphabetical order: a sorted list would put Alpha on card 1 and fail in
    // the first round.
    races = {Race("Zeta", 0, true), Race("Alpha", 0, true), Race("Mu", 0, true)};
    Launch();
    const char* names[] = {"Zeta", "Alpha", "Mu"};
    for (int k = 1; k <= 3; ++k) {
        Open("Race");
        const int before = clicks;
        ASSERT_TRUE(Tap(Card(k) + "/Face")) << k;
        EXPECT_EQ(clicks, before + 1) << "the card clicks";
        EXPECT_EQ(Running(), names[k - 1]);
        GameCore::Instance().EndRace();
        StepSeconds(1.2f);
        // Back in the garage the list is still open: close it for the next round.
        ASSERT_TRUE(Tap("GarageCanvas/Races/Back"));
        // This outlasts the half second of the slide, so the strip is back before the next Open.
        StepSeconds(0.6f);
    }
}

// A season longer than a screen: whole cards per page, turned by the arrows or by a swipe.
TEST_F(RaceSelectionTest, ALongListTurnsByPagesOfWholeCards) {
    races.clear();
    for (int i = 0; i < 9; ++i) races.push_back(Race("Race " + std::to_string(i + 1), 0, true));
    Launch();
    Open("Race");
    auto* pager = Get<Garage::Race::CardPager>("GarageCanvas/Races");
    ASSERT_TRUE(pager);
    // 1920 wide: four cards of 380 with gaps of 40 fit the window.
    EXPECT_EQ(pager->CardsPerPage(), 4);
    // Nine cards at four a page give pages of 4, 4 and 1, so the last one holds card 9 alone.
    EXPECT_EQ(pager->PageCount(), 3);
    // A card in the middle of a fade does not count as shown: it must be almost opaque and take
    // input as well.
    auto shown = [&](int k) {
        auto* group = Get<engine::ui::CanvasGroup>(Card(k));
        return group && group->Alpha() > 0.99f && group->Interactable();
    };
    EXPECT_TRUE(shown(1) && shown(4));
    EXPECT_FALSE(shown(5));
    EXPECT_FALSE(Interactable("GarageCanvas/Races/Previous"));
    EXPECT_EQ(Text("GarageCanvas/Races/Page"), "1 / 3");

    ASSERT_TRUE(Tap("GarageCanvas/Races/Next"));
    StepSeconds(0.5f);
    // Page counts from 0 while the label counts from 1, so page 1 reads "2 / 3".
    EXPECT_EQ(pager->Page(), 1);
    EXPECT_TRUE(shown(5) && shown(8));
    EXPECT_FALSE(shown(4));
    EXPECT_FALSE(shown(9));
    EXPECT_EQ(Text("GarageCanvas/Races/Page"), "2 / 3");
    ASSERT_TRUE(Tap(Card(6) + "/Face"));
    EXPECT_EQ(Running(), "Race 6") << "card k still starts race k on a later page";
    GameCore::Instance().EndRace();
    StepSeconds(1.2f);

    // A swipe to the left from a card turns to the next page and presses no card.
    auto start = engine::ui::FindWidget(scene(), {Card(7) + "/Face", ""});
    ASSERT_TRUE(start && start->reachable);
    const int before = clicks;
    engine::ui::PointerDownAt(scene(), start->center);
    Step();
    for (int i = 1; i <= 10; ++i) {
        // Ten moves of 30 units, one a frame, make a drag of 300. The raw input takes screen
        // points, so each canvas point is converted first.
        scene().input().PointerMove(
            engine::ui::ReferenceToScreen(scene(), start->center - engine::Vec2(30.0f * i, 0.0f)));
        Step();
    }
    engine::ui::PointerUpAt(scene(), start->center - engine::Vec2(300.0f, 0.0f));
    Step();
    StepSeconds(0.5f);
    EXPECT_EQ(pager->Page(), 2);
    EXPECT_TRUE(shown(9));
    EXPECT_EQ(Running(), "");
    EXPECT_EQ(clicks, before);
    EXPECT_FALSE(Interactable("GarageCanvas/Races/Next"));
}

TEST_F(RaceSelectionTest, APhoneWideScreenShowsMoreCardsAPage) {
    races.clear();
    for (int i = 0; i < 9; ++i) races.push_back(Race("Race " + std::to_string(i + 1), 0, true));
    // 844 x 390 points: the canvas is 1080 high and about 2338 wide.
    engine::Screen::SetSize(2532, 1170);
    Launch();
    Open("Race");
    auto* pager = Get<Garage::Race::CardPager>("GarageCanvas/Races");
    EXPECT_EQ(pager->CardsPerPage(), 5);
    // Five cards with their gaps take 5 * 380 + 4 * 40 = 2060 and six would take 2480, more than
    // the width. Nine cards then fill pages of 5 and 4.
    EXPECT_EQ(pager->PageCount(), 2);
    // Turning the phone's window to 16:9 lays the page out again.
    engine::Screen::SetSize(1920, 1080);
    Step(2);
    EXPECT_EQ(pager->CardsPerPage(), 4);
}
