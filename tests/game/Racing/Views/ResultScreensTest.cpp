// The two screens that close a race, as the race interface builds them: the player's place pop-up at
// the finish and the results table with its prize and continue button, paid through the game's money
// counter.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/Game/GameCore.h"
#include "game/Game/GameView.h"
#include "game/Racing/RaceFixtures.h"
#include "game/Racing/Views/PlayerResultView.h"
#include "game/Racing/Views/ResultView.h"
#include "game/Racing/Views/ResultViewElement.h"
#include "game/SaveDirFixture.h"
#include "game/Scenes/GameViewCanvas.h"
#include "game/Scenes/RaceHud.h"

namespace {

using Racing::Views::PlayerResultView;
using Racing::Views::ResultView;

// A race interface over `n` standing cars (car 0 the player's) and the game's controller and money
// counter beside it, as in the game's scene.
class ResultScreens : public testsupport::SaveDirTest {
protected:
    // Call this once per test, before View, Car or Standings. The cars list is only appended to,
    // so a second call would leave Car(0) pointing at the first scene's player. The screen size is
    // set before the canvases are built, and the closing step runs one frame so that a test starts
    // on a running scene.
    void Build(int n) {
        engine::Screen::SetSize(1920, 1080);
        scene = std::make_unique<engine::Scene>();
        // The builder lambda fills core, cars and hud as it goes and captures the local n by
        // reference, so it has to run before Build returns.
        scene->Instantiate(engine::Template{
            "Main", [&](engine::Scene& s) -> engine::GameObject& {
                engine::GameObject& main = s.CreateGameObject("Main");
                core = &s.CreateGameObject("GameCore", &main).AddComponent<GameCore>();
                Scenes::BuildGameViewCanvas(s, 100).SetParent(&main, false);
                engine::GameObject& race = s.CreateGameObject("Race", &main);
                // Car i gets the driver "D<i>", and only i == 0 passes true to both the driver and
                // the car model.
                for (int i = 0; i < n; ++i)
                    cars.emplace_back(&racetest::StillCar(s,
                                                          racetest::Driver("D" + std::to_string(i), i == 0),
                                                          racetest::CarModel(i == 0), tyre, &race));
                hud = &Scenes::BuildRaceHud(s, race, {tyre});
                return main;
            }});
        scene->Step(kDt);
    }
    // The scene goes first, while the data path still points into the test's directory; the base
    // class then restores the old path. Anything written as the scene is destroyed therefore stays
    // out of the real data directory.
    void TearDown() override {
        scene.reset();
        SaveDirTest::TearDown();
    }
    // The result is dereferenced without a check, so T must exist under the race interface. The
    // reference lasts as long as the scene.
    template <class T>
    T& View() {
        return *hud->GetComponentInChildren<T>(true);
    }
    // The index is the order of building, not the place in the race.
    Racing::Car::CarStateManager& Car(int i) { return *cars[size_t(i)]; }
    // The cars in the order of the places given to them, places 1, 2, ... for the order listed.
    Racing::CarList Standings(const std::vector<int>& order) {
        Racing::CarList list;
        for (size_t k = 0; k < order.size(); ++k) {
            Car(order[k]).RaceInfo->Placement.SetValue(int(k) + 1);
            list.emplace_back(&Car(order[k]));
        }
        return list;
    }

    static constexpr float kDt = 1.0f / 60.0f;
    // Owns everything built; core and hud are plain pointers into it and must not be used once
    // TearDown has reset it.
    std::unique_ptr<engine::Scene> scene;
    // One tyre shared by the whole field, and the only choice the race interface is given.
    Properties::TyreRef tyre = racetest::Tyre("medium");
    std::vector<engine::Ptr<Racing::Car::CarStateManager>> cars;
    GameCore* core = nullptr;
    engine::GameObject* hud = nullptr;
};

TEST_F(ResultScreens, ThePlaceSpringsInAtTheFinishVisibleFromTheNextFrameUntilHidden) {
    Build(4);
    auto& pop = View<PlayerResultView>();
    auto* anim = pop.GetComponent<engine::Animator>();
    ASSERT_NE(anim, nullptr) << "the pop-up carries its entrance animation";
    pop.Bind(Car(0));
    // A full second with the car bound but not finished shows that binding alone does not start
    // the entrance.
    scene->StepSeconds(1.0, kDt);
    EXPECT_FALSE(anim->Enabled()) << "waits switched off";
    EXPECT_FALSE(pop.IsShown());

    // The place is given before the finish flag, and no frame is stepped before the next checks,
    // so the animator and the text have to respond to the value changes themselves.
    Car(0).RaceInfo->Placement.SetValue(3);
    Car(0).RaceInfo->Finished.SetValue(true);
    EXPECT_TRUE(anim->Enabled()) << "the entrance starts at once";
    EXPECT_EQ(pop._place->GetText(), "3<sup>rd</sup>");
    EXPECT_FALSE(pop.IsShown()) << "visible one frame after the animation started";
    scene->Step(kDt);
    EXPECT_TRUE(pop.IsShown());
    scene->StepSeconds(1.0, kDt);
    EXPECT_FLOAT_EQ(pop.transform().LocalScale().x, 1.0f) << "the entrance settles at full size";

    pop.Hide();
    EXPECT_FALSE(pop.IsShown());
}

struct TableCase {
    int cars;
    // Counted from 1 and at most `cars`: the player is inserted at playerPlace - 1, and a larger
    // value would go past the end of the order.
    int playerPlace;
    std::vector<const char*> places;  // the first rows' place texts, then the last ones'
};

class ResultTable : public ResultScreens, public ::testing::WithParamInterface<TableCase> {};

TEST_P(ResultTable, ListsEveryCarInFinalOrderWithThePlayersRowInWhiteOnThePlayerColour) {
    const TableCase c = GetParam();
    Build(c.cars);
    // The rivals are listed by index and the player is then inserted at his place. For 6 cars and
    // place 3, {1, 2, 3, 4, 5} becomes {1, 2, 0, 3, 4, 5}.
    std::vector<int> order;
    for (int i = 1; i < c.cars; ++i) order.push_back(i);
    order.insert(order.begin() + (c.playerPlace - 1), 0);
    auto& table = View<ResultView>();
    table.Show(Standings(order), 250);

    ASSERT_EQ(table.Rows().size(), size_t(c.cars)) << "the scene's row and a copy per further car";
    // Rows other than the player's keep the colours the scene gave them.
    const engine::Color sceneBack = table.Rows()[c.playerPlace == 1 ? 1 : 0]->_backs.front()->GetColor();
    for (size_t k = 0; k < c.places.size(); ++k) {
        // The first three texts match the top rows and the rest are counted back from the bottom.
        // With 12 cars and 5 texts, k = 3 gives 12 - (5 - 3) = row index 10, the 11th place, and k
        // = 4 gives index 11.
        const size_t row = k < 3 ? k : size_t(c.cars) - (c.places.size() - k);
        EXPECT_EQ(table.Rows()[row]->_placement->GetText(), c.places[k]) << "row " << row + 1;
    }
    for (int k = 0; k < c.cars; ++k) {
        const auto& row = *table.Rows()[size_t(k)];
        EXPECT_EQ(row._name->GetText(), Car(order[size_t(k)]).PropertyManager->Driver->FullName)
            << "row " << k + 1;
        const bool player = k == c.playerPlace - 1;
        // Comparing the equality with `player` checks both directions: the player's row must have
        // the colour, and no rival's row may have it.
        EXPECT_EQ(row._name->GetColor() == engine::Color(1.0f), player) << "row " << k + 1;
        EXPECT_EQ(row._backs.front()->GetColor() == row._playerColor, player) << "row " << k + 1;
        if (!player) {
            EXPECT_EQ(row._backs.front()->GetColor(), sceneBack) << "row " << k + 1;
        }
        // Further rows stand one below the other.
        if (k > 0) {
            // Canvas y grows upwards, so each row's y is one spacing less than that of the row
            // before it.
            const float above =
                table.Rows()[size_t(k) - 1]->GetComponent<engine::ui::RectTransform>()->CanvasRect().y;
            EXPECT_NEAR(row.GetComponent<engine::ui::RectTransform>()->CanvasRect().y,
                        above - table._rowSpacing, 0.01f);
        }
    }
    EXPECT_EQ(table._reward->GetText(), "250 <sprite=0>");
}

// The fields cover a player in the middle, a winner (which moves the reference colour to row 1) in
// a field long enough for 11th and 12th, and a field of two, shorter than the three top rows, with
// the player last.
INSTANTIATE_TEST_SUITE_P(Fields, ResultTable,
                         ::testing::Values(TableCase{6,
                                                     3,
                                                     {"1<sup>st</sup>", "2<sup>nd</sup>", "3<sup>rd</sup>",
                                                      "6<sup>th</sup>"}},
                                           TableCase{12,
                                                     1,
                                                     {"1<sup>st</sup>", "2<sup>nd</sup>", "3<sup>rd</sup>",
                                                      "11<sup>th</sup>", "12<sup>th</sup>"}},
                                           TableCase{2, 2, {"1<sup>st</sup>", "2<sup>nd</sup>"}}));

TEST_F(ResultScreens, TheTableSlidesInOverTheRaceAndContinueCanBeTakenOnce) {
    Build(10);
    auto& table = View<ResultView>();
    auto* rect = table.GetComponent<engine::ui::RectTransform>();
    EXPECT_LT(rect->CanvasRect().Max().y, 0.0f) << "waits below the screen";
    table.Show(Standings({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 600);
    // 1.05 s is 63 frames, just past the one-second slide.
    scene->StepSeconds(1.05, kDt);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, 0.0f) << "in after 1 s";
    // Ten rows, the prize and the button on one 1080-high screen.
    const engine::ui::Rect in = rect->CanvasRect();
    EXPECT_GE(in.y, 0.0f);
    EXPECT_LE(in.Max().y, 1080.0f);
    // A thumb's 44 CSS px at a 390 px high landscape phone are 122 reference pixels.
    EXPECT_GE(table._continue->GetComponent<engine::ui::RectTransform>()->CanvasRect().h, 122.0f);

    // Read before the press, since the checks below compare against these starting values.
    const int money = GameCore::Profile().Money.Value();
    const int level = GameCore::Profile().Level.Value();
    // Both presses fall in the same frame, so the first one has to block the second without
    // waiting for a step.
    table._continue->Click();
    table._continue->Click();
    EXPECT_FALSE(table._continue->Interactable());
    // The steps add up to 0.9, 1.1, 2.9 and 3.1 s after the press, which pins the credit around 1
    // s and the end of the race around 3 s.
    scene->StepSeconds(0.9, kDt);
    EXPECT_EQ(GameCore::Profile().Money.Value(), money) << "credited 1 s after the press";
    scene->StepSeconds(0.2, kDt);
    EXPECT_EQ(GameCore::Profile().Money.Value(), money + 600);
    scene->StepSeconds(1.8, kDt);
    EXPECT_EQ(GameCore::Profile().Level.Value(), level) << "back to the garage 3 s after the press";
    scene->StepSeconds(0.2, kDt);
    EXPECT_EQ(GameCore::Profile().Level.Value(), level + 1) << "the race ended once";
    // At 6.1 s both delays would have run out for a second press too, so a double payment or a
    // second level would show by now.
    scene->StepSeconds(3.0, kDt);
    EXPECT_EQ(GameCore::Profile().Money.Value(), money + 600) << "the prize was paid once";
    EXPECT_EQ(GameCore::Profile().Level.Value(), level + 1);
}

// The coins start where the prize is written.
TEST_F(ResultScreens, TheCoinsFlyFromThePrize) {
    Build(3);
    auto& table = View<ResultView>();
    table.Show(Standings({0, 1, 2}), 90);
    scene->StepSeconds(1.05, kDt);
    // Taken once the slide has ended and before the press, so it is the resting position of the
    // prize.
    const engine::Vec3 prize = table._reward->transform().Position();
    table._continue->Click();
    std::vector<engine::GameObject*> coins;
    const engine::Transform& top = GameView::Instance().transform();
    // Coins are found by name among the direct children of the game view. No frame is stepped
    // after the press, as the coins would already have left their starting point.
    for (int i = 0; i < top.ChildCount(); ++i)
        if (top.GetChild(i)->gameObject().Name() == "Coin") coins.push_back(&top.GetChild(i)->gameObject());
    // Ten coins for a prize of 90: the count is not one coin per unit of money.
    ASSERT_EQ(coins.size(), 10u);
    for (auto* coin : coins) {
        EXPECT_NEAR(coin->transform().Position().x, prize.x, 0.01f);
        EXPECT_NEAR(coin->transform().Position().y, prize.y, 0.01f);
    }
}

}  // namespace
