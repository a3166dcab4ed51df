/*
 * Buys car upgrades through the garage's cards and follows each purchase from the button to the
 * profile, the save, the money counter and the player's car in the next race. LaunchWith writes a
 * save, starts the game and opens the panel; the helpers then read a card's caption, its button
 * and its coloured segments. A line has five levels, and its caption names the price of the next
 * one until it reads FULL. The last two tests leave the panel again, so they close it and wait for
 * the slide before opening the race list.
 */
#include <string>
#include <vector>

#include "engine/ui/Gradient.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Game/GameView.h"
#include "game/Garage/GarageFixture.h"
#include "game/Garage/Upgrade/UpgradeElement.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/RaceInstaller.h"
#include "game/Vorlo/Data/FileDataSource.h"

using garagetest::GarageTest;

namespace {

// These are the names of the card objects under the panel; the helpers build their paths from
// them.
const char* const kCards[] = {"Engine", "Gearbox", "Wing", "Durability"};

class UpgradesTest : public GarageTest {
protected:
    std::string Card(const std::string& name) { return "GarageCanvas/Upgrades/" + name; }
    std::string Caption(const std::string& name) {
        auto* t = Get<engine::ui::Text>(Card(name) + "/Buy/Label");
        return t ? t->GetText() : "";
    }
    bool CanBuy(const std::string& name) { return Interactable(Card(name) + "/Buy"); }
    // Counts the segments that carry the element's unlocked gradient. The count says nothing about
    // their order, and a missing card gives 0.
    int Coloured(const std::string& name) {
        auto* element = Get<Garage::Upgrade::UpgradeElement>(Card(name));
        int n = 0;
        for (int i = 1; i <= 5; ++i) {
            auto* g = Get<engine::ui::Gradient>(Card(name) + "/Level " + std::to_string(i));
            if (g && element && g->Value() == element->_unlocked) ++n;
        }
        return n;
    }
    // The fields are pasted into the JSON object as they stand, so they need their own quotes and
    // inner commas but no braces. "money": "150" becomes a second entry after the tutorial one.
    void LaunchWith(const std::string& fields) {
        WriteSave(R"({"tutorial": "true", )" + fields + "}");
        Launch();
        Open("Upgrades");
    }
};

}  // namespace

TEST_F(UpgradesTest, AFreshProfileOffersEveryFirstLevelAt150) {
    struct Case {
        int money;
        bool canBuy;
    };
    // 149 is one short of the first price and 150 meets it exactly; each case starts from its own
    // save.
    for (const Case c : {Case{149, false}, Case{150, true}, Case{0, false}}) {
        LaunchWith(R"("money": ")" + std::to_string(c.money) + R"(")");
        for (const char* card : kCards) {
            SCOPED_TRACE(card);
            EXPECT_EQ(Caption(card), "UPGRADE\n150<sprite=0>");
            EXPECT_EQ(Coloured(card), 0);
            EXPECT_EQ(CanBuy(card), c.canBuy) << c.money;
        }
    }
}

TEST_F(UpgradesTest, BuyingWithExactly150LeavesNothingAndColoursOneSegment) {
    LaunchWith(R"("money": "150")");
    std::vector<std::string> writes;
    // Copies the save after each change from here on, so the order of the purchase's writes can be
    // checked below.
    Vorlo::Data::FileDataSource::SetAfterChange([&] { writes.push_back(ReadSave()); });
    const int before = clicks;
    ASSERT_TRUE(Tap(Card("Engine") + "/Buy"));
    Vorlo::Data::FileDataSource::SetAfterChange(nullptr);
    EXPECT_EQ(clicks, before + 1);
    EXPECT_EQ(profile().Money.Value(), 0);
    EXPECT_EQ(profile().EngineLevel.Value(), 1);
    EXPECT_EQ(Coloured("Engine"), 1);
    EXPECT_EQ(Caption("Engine"), "UPGRADE\n350<sprite=0>");
    // The money is gone, so the purchase on one card must switch off the buttons of the other
    // three as well.
    for (const char* card : kCards) EXPECT_FALSE(CanBuy(card)) << card;
    // The level is saved first, then the money.
    ASSERT_EQ(writes.size(), 2u);
    // In the first copy the level is already 1 and the money still 150. A stop between the two
    // writes would leave the player with the level and the money.
    EXPECT_EQ(Vorlo::Data::Json::parse(writes[0])["engine_lvl"], "1");
    EXPECT_EQ(Vorlo::Data::Json::parse(writes[0])["money"], "150");
    EXPECT_EQ(Save()["money"], "0");
}

TEST_F(UpgradesTest, OneLineCosts2900InAllAndEndsFullWhateverTheMoney) {
    LaunchWith(R"("money": "2900")");
    // The prices add up to 2900, and the balance runs 2750, 2400, 1800, 1000, 0. The last purchase
    // is again one with exactly the price.
    const int prices[] = {150, 350, 600, 800, 1000};
    int money = 2900;
    for (int level = 0; level < 5; ++level) {
        EXPECT_EQ(Caption("Wing"), "UPGRADE\n" + std::to_string(prices[level]) + "<sprite=0>");
        ASSERT_TRUE(CanBuy("Wing")) << level;
        ASSERT_TRUE(Tap(Card("Wing") + "/Buy"));
        money -= prices[level];
        EXPECT_EQ(profile().Money.Value(), money);
        EXPECT_EQ(Coloured("Wing"), level + 1);
    }
    EXPECT_EQ(profile().Money.Value(), 0);
    EXPECT_EQ(Caption("Wing"), "FULL");
    // The new sum reaches the open cards without a restart: the full line stays shut while the
    // untouched Engine line can be bought.
    profile().Money.SetValue(1000000);
    EXPECT_FALSE(CanBuy("Wing")) << "a full line sells nothing, whatever the money";
    EXPECT_TRUE(CanBuy("Engine"));
}

TEST_F(UpgradesTest, ARestartRestoresTheLevelsAndTheirColours) {
    LaunchWith(R"("money": "100000", "gearbox_lvl": "3", "durability_lvl": "5")");
    EXPECT_EQ(Coloured("Gearbox"), 3);
    // Three levels are owned, so the caption names the fourth price, 800.
    EXPECT_EQ(Caption("Gearbox"), "UPGRADE\n800<sprite=0>");
    EXPECT_EQ(Coloured("Durability"), 5);
    EXPECT_EQ(Caption("Durability"), "FULL");
    EXPECT_FALSE(CanBuy("Durability"));
    EXPECT_TRUE(CanBuy("Gearbox"));
}

// A save edited by hand may hold any number: the card reads it as the nearest level and stays usable.
TEST_F(UpgradesTest, ALevelOutsideZeroToFiveReadsAsTheNearestLevel) {
    LaunchWith(R"("money": "1000", "engine_lvl": "9", "wing_lvl": "-4")");
    EXPECT_EQ(Caption("Engine"), "FULL");
    EXPECT_FALSE(CanBuy("Engine"));
    EXPECT_EQ(Coloured("Engine"), 5);
    EXPECT_EQ(Caption("Wing"), "UPGRADE\n150<sprite=0>");
    ASSERT_TRUE(Tap(Card("Wing") + "/Buy"));
    // The purchase counts from the level as read: -4 reads as 0, so the new level is 1 and not -3,
    // and the price is the first one, 1000 - 150 = 850.
    EXPECT_EQ(profile().WingLevel.Value(), 1);
    EXPECT_EQ(profile().Money.Value(), 850);
}

// What the garage sells reaches the car: the next race's player car runs with the bought levels.
TEST_F(UpgradesTest, BoughtLevelsRaiseThePlayerCarsFiguresInTheNextRace) {
    struct Figures {
        // The first four are read from the car as they are; crash is the health that a single
        // crash takes away.
        float minSpeed, topSpeed, acceleration, brakeDistance, crash;
    };
    // Runs a whole visit to a race: opens the list, starts race 1, reads the player's car, ends
    // the race and closes the list, so the garage is ready for the next step. It checks with
    // EXPECT because a fatal ASSERT cannot be used in a function that returns a value; without a
    // race it returns zeros.
    auto raceFigures = [&]() -> Figures {
        Open("Race");
        EXPECT_TRUE(Tap("GarageCanvas/Races/Viewport/Row/Card 1/Face"));
        Step(2);
        engine::GameObject* race = GameCore::Instance().CurrentRace();
        EXPECT_NE(race, nullptr);
        Figures f{};
        if (!race) return f;
        for (auto* car : race->GetComponentsInChildren<Racing::Car::CarPropertyManager>(true))
            if (car->Car->IsPlayer) {
                f = {car->MinSpeed(), car->TopSpeed(), car->Acceleration(), car->BrakeDistance(), 0.0f};
                const float health = car->Health();
                // The crash comes after the other figures are taken, so they describe an undamaged
                // car.
                car->Crash();
                f.crash = health - car->Health();
            }
        GameCore::Instance().EndRace();
        StepSeconds(1.2f);
        EXPECT_TRUE(Tap("GarageCanvas/Races/Back"));
        StepSeconds(0.6f);
        return f;
    };
    WriteSave(R"({"tutorial": "true", "money": "5000"})");
    Launch(/*standInRaces=*/false);
    const Figures base = raceFigures();
    EXPECT_FLOAT_EQ(base.crash, 30.0f);

    Open("Upgrades");
    // Two Engine levels cost 500, three Wing levels 1100, and Gearbox and Durability 150 each:
    // 1900 in all, well within the 5000.
    for (int i = 0; i < 2; ++i) ASSERT_TRUE(Tap(Card("Engine") + "/Buy"));
    ASSERT_TRUE(Tap(Card("Gearbox") + "/Buy"));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(Tap(Card("Wing") + "/Buy"));
    ASSERT_TRUE(Tap(Card("Durability") + "/Buy"));
    ASSERT_TRUE(Tap("GarageCanvas/Upgrades/Back"));
    StepSeconds(0.6f);

    const Figures up = raceFigures();
    // Comparing with the first race leaves the car's own figures out of the sums. Two Engine
    // levels add 2 * 0.5 and 2 * 1.0 to the speeds, one Gearbox level adds 1.0 to the
    // acceleration, and three Wing levels shorten braking by 1.5.
    EXPECT_FLOAT_EQ(up.minSpeed - base.minSpeed, 2 * 0.5f);
    EXPECT_FLOAT_EQ(up.topSpeed - base.topSpeed, 2 * 1.0f);
    EXPECT_FLOAT_EQ(up.acceleration - base.acceleration, 1.0f);
    EXPECT_FLOAT_EQ(up.brakeDistance - base.brakeDistance, 3 * -0.5f);
    // One Durability level takes 5 off the loss of 30, so a crash now costs 25.
    EXPECT_FLOAT_EQ(up.crash, 30.0f - 5.0f);
}

// The money counter on the game's top layer follows every purchase of the garage.
TEST_F(UpgradesTest, TheMoneyCounterFollowsEveryPurchase) {
    races = {Race("Harbour Dash", 0, true), Race("Quarry Loop", 200, false)};
    LaunchWith(R"("money": "400")");
    engine::ui::Text& counter =
        engine::ui::CreateUiObject(*Find("GameView"), "Money").gameObject().AddComponent<engine::ui::Text>();
    // The view is given this text before the first purchase, so the next change of the money is
    // written into it: 400 - 150 = 250, then 250 - 200 = 50.
    GameView::Instance()._money = engine::Ptr<engine::ui::Text>(&counter);
    ASSERT_TRUE(Tap(Card("Durability") + "/Buy"));
    EXPECT_EQ(counter.GetText(), "250 <sprite=0>");
    ASSERT_TRUE(Tap("GarageCanvas/Upgrades/Back"));
    StepSeconds(0.6f);
    Open("Race");
    ASSERT_TRUE(Tap("GarageCanvas/Races/Viewport/Row/Card 2/Overlay/Unlock"));
    EXPECT_EQ(counter.GetText(), "50 <sprite=0>");
}
