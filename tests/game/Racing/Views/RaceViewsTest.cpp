// The race views as the installer and the cars drive them: the start lights' timing, the grid screen,
// the standings rows, the lap counter, the player panel's pit button and radio, the results, and the
// texts they share.
#include <gtest/gtest.h>

#include "engine/audio/AudioRecorder.h"
#include "engine/haptics/HapticsRecorder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Game/AudioManager.h"
#include "game/Game/TutorialView.h"
#include "game/Racing/Car/Views/BoostButton.h"
#include "game/Racing/Car/Views/DriverMessageView.h"
#include "game/Racing/Car/Views/PitButton.h"
#include "game/Racing/Car/Views/PlayerCarView.h"
#include "game/Racing/RaceFixtures.h"
#include "game/Racing/RaceStartView.h"
#include "game/Racing/TyreLifetimeCalc.h"
#include "game/Racing/Views/RaceText.h"
#include "game/Racing/Views/RaceView.h"
#include "game/Racing/Views/ResultView.h"
#include "game/Racing/Views/ResultViewElement.h"
#include "game/Racing/Views/StandingElementView.h"
#include "game/Racing/Views/StandingsView.h"
#include "game/Racing/Views/StartLigthView.h"
#include "game/Scenes/RaceHud.h"

namespace {

using Racing::Car::PitStatus;
using Racing::Car::InPitStatus;

// --- Texts.

TEST(RaceTexts, PlacesCarryTheirRaisedOrdinal) {
    // The suffix can't be picked from the last digit alone: 1, 2 and 3 take st, nd and rd, but 11
    // and 12 end in 1 and 2 and still take th.
    EXPECT_EQ(Racing::Views::PlaceText(1), "1<sup>st</sup>");
    EXPECT_EQ(Racing::Views::PlaceText(2), "2<sup>nd</sup>");
    EXPECT_EQ(Racing::Views::PlaceText(3), "3<sup>rd</sup>");
    EXPECT_EQ(Racing::Views::PlaceText(11), "11<sup>th</sup>");
    EXPECT_EQ(Racing::Views::PlaceText(12), "12<sup>th</sup>");
    // The amount comes first, then a space and the inline sprite tag that the text component draws
    // as an icon.
    EXPECT_EQ(Racing::Views::MoneyText(250), "250 <sprite=0>");
}

// The burnout figure divided by the second argument gives the laps, and the range runs from that
// number rounded down to it rounded up.
TEST(RaceTexts, TyreLifeReadsAsARangeOfWholeLaps) {
    struct Row {
        float burnout;
        const char* text;
    };
    // 2500 over 1000 is 2.5, hence 2-3. 3000 is exactly 3, so both ends meet and the text still
    // keeps its range form, 3-3. 600 is 0.6, hence 0-1.
    for (Row r : {Row{2500.0f, "LAPS 2-3"}, Row{3000.0f, "LAPS 3-3"}, Row{600.0f, "LAPS 0-1"}})
        EXPECT_EQ(Racing::TyreLifetimeCalc::LapsText(r.burnout, 1000.0f), r.text) << r.burnout;
}

// A half goes to the even neighbour: 12.5 falls to 12 while 37.5 rises to 38. Plain rounding up of
// halves would give 13% for the first.
TEST(RaceTexts, PercentagesRoundHalvesToEven) {
    using Racing::Car::Views::PlayerCarView;
    // 0.125 and 0.375 are exact in binary, so these two are true ties and the outcome doesn't hang
    // on float error.
    EXPECT_EQ(PlayerCarView::Percent(0.125f), "12%");
    EXPECT_EQ(PlayerCarView::Percent(0.375f), "38%");
    EXPECT_EQ(PlayerCarView::Percent(0.73f), "73%");
    EXPECT_EQ(PlayerCarView::Percent(1.0f), "100%");
    EXPECT_EQ(PlayerCarView::Percent(0.0f), "0%");
}

// --- The start lights.

struct LightsCase {
    // One row of the table: how many lamps the view has and how long the sequence lasts, then the
    // scene times in seconds at which each lamp should turn red and all should turn green. The
    // list of reds holds one time for each lamp.
    int lamps;
    float duration;
    std::vector<double> reds;
    double green;
};

class StartLights : public ::testing::TestWithParam<LightsCase> {};

// The view runs against a simulated clock in steps of 0.01 s. The test notes when the lit count
// grows and when green first appears, then compares those times, the final colours and the order
// of the tones with the row.
TEST_P(StartLights, LightRedOneByOneAndTurnGreenWhenTheDurationIsUp) {
    const LightsCase c = GetParam();
    engine::Scene scene;
    // The recorder has to exist before the sequence starts, or the first tones would be missing
    // from the list compared at the end.
    engine::AudioRecorder heard;
    Scenes::BuildAudioManager(scene, 2);
    Racing::Views::StartLigthView* view = nullptr;
    scene.Instantiate(engine::Template{"Lights", [&](engine::Scene& s) -> engine::GameObject& {
        auto& root = engine::ui::CreateUiObject(s, "Lights");
        view = &root.gameObject().AddComponent<Racing::Views::StartLigthView>();
        // The lamps are made here by hand and put in the view's list in order. With zero lamps the
        // loop does nothing and the view keeps an empty list.
        for (int i = 0; i < c.lamps; ++i) {
            auto& lamp = engine::ui::CreateUiObject(root.gameObject(), "Lamp");
            view->_lights.emplace_back(&lamp.gameObject().AddComponent<engine::ui::Image>());
        }
        return root.gameObject();
    }});
    for (auto& lamp : view->_lights) EXPECT_EQ(lamp->GetColor(), view->_gray);
    // No step has run yet, so the sequence starts with the scene clock at zero and the expected
    // times can be compared with the clock without an offset.
    view->StartLights(c.duration);
    std::vector<double> reds;
    // A negative time means green has not been seen yet, and it also makes the comparison below
    // fail if green never comes.
    double green = -1.0;
    int lit = 0;
    const float dt = 0.01f;
    // The loop runs a second past the duration, so a late lamp or a late green is still recorded
    // and shows up as a wrong time.
    while (scene.clock().time < c.duration + 1.0) {
        scene.Step(dt);
        // At most one time is noted per step. Should two lamps light in the same step, the list
        // comes out shorter than expected and the size check stops the test.
        if (view->LitCount() > lit) {
            lit = view->LitCount();
            reds.push_back(scene.clock().time);
        }
        // The first frame that shows green counts; later frames leave the noted time alone.
        if (green < 0.0 && view->IsGreen()) green = scene.clock().time;
    }
    ASSERT_EQ(reds.size(), c.reds.size());
    // A change is seen only at the end of a step, so it may be noted up to one step late. One and
    // a half steps, 0.015 s, also leaves room for rounding in the summed clock.
    for (size_t i = 0; i < reds.size(); ++i) EXPECT_NEAR(reds[i], c.reds[i], dt * 1.5) << "lamp " << i;
    EXPECT_NEAR(green, c.green, dt * 1.5);
    for (auto& lamp : view->_lights) EXPECT_EQ(lamp->GetColor(), view->_green);
    // A tone for every red lamp, then the green one.
    std::vector<std::string> tones(size_t(c.lamps), "red_light");
    // With no lamps the list of red tones is empty and the green tone alone is expected.
    tones.push_back("green_light");
    EXPECT_EQ(heard.StartedClips(), tones);
}

// The duration is cut into one more part than there are lamps, and green takes the last: 3 s with
// five lamps gives 3 / 6 = 0.5 s between changes, with four lamps 3 / 5 = 0.6 s. Without lamps
// green still waits the full 3 s.
INSTANTIATE_TEST_SUITE_P(Table, StartLights,
                         ::testing::Values(LightsCase{5, 3.0f, {0.5, 1.0, 1.5, 2.0, 2.5}, 3.0},
                                           LightsCase{4, 3.0f, {0.6, 1.2, 1.8, 2.4}, 3.0},
                                           LightsCase{0, 3.0f, {}, 3.0}));

// --- Views bound to cars: the race interface with cars that stand still.

class RaceViews : public ::testing::Test {
protected:
    // Sets up a three-lap race of n cars that don't move, with car 0 as the player's and every car
    // on the medium compound. Each test calls it first, because the race and interface pointers
    // are null until then.
    void Build(int n, bool tutorial = false) {
        scene.Instantiate(engine::Template{"Race", [&](engine::Scene& s) -> engine::GameObject& {
            engine::GameObject& root = s.CreateGameObject("Race");
            for (int i = 0; i < n; ++i) {
                auto& car = racetest::StillCar(s, racetest::Driver("D" + std::to_string(i), i == 0),
                                               racetest::CarModel(i == 0), medium, &root);
                cars->emplace_back(&car);
            }
            race = &s.CreateGameObject("Controller", &root).AddComponent<Racing::Race>();
            race->Info = racetest::RaceDef(3, n, tutorial);
            // The compounds go in as soft, medium, hard, so index 0, 1 and 2 of the compound
            // buttons mean these three in the tests below.
            hud = &Scenes::BuildRaceHud(s, root, {soft, medium, hard}, tutorial);
            return root;
        }});
        finish = &racetest::FinishLine(scene, track, 0.5);
        race->Init(cars, track, nullptr, engine::Ptr<engine::SplinePositioner>(finish));
        // One short step lets the race and the views run a first frame before a test binds or
        // changes anything.
        scene.Step(0.01f);
    }
    // Finds a view by its type under the race interface. The result is dereferenced without a
    // check, so it may be asked only for views the interface was built with.
    template <class T>
    T& View() {
        return *hud->GetComponentInChildren<T>(true);
    }
    // Looks the car up in the list shared with the race at the moment of the call. Once the race
    // has sorted that list, index i stands for a position in it and no longer for the i-th car
    // made.
    Racing::Car::CarStateManager& Car(int i) { return *(*cars)[size_t(i)]; }

    // Members are destroyed in reverse order, so the scene, declared first, outlives the car list
    // and the track.
    engine::Scene scene;
    Properties::TyreRef soft = racetest::Tyre("soft", 1800.0f), medium = racetest::Tyre("medium", 2800.0f),
                        hard = racetest::Tyre("hard", 4000.0f);
    std::shared_ptr<Racing::CarList> cars = std::make_shared<Racing::CarList>();
    std::shared_ptr<engine::Spline> track = racetest::CircleTrack();
    // These three are plain pointers to things created in the scene; the fixture doesn't delete
    // them.
    engine::SplinePositioner* finish = nullptr;
    Racing::Race* race = nullptr;
    engine::GameObject* hud = nullptr;
};

TEST_F(RaceViews, TheStandingsHaveARowPerPlaceAndRebindOnlyTheRowsWhosePlaceChanged) {
    Build(4);
    auto& standings = View<Racing::Views::StandingsView>();
    standings.Bind(*cars);
    ASSERT_EQ(standings.Rows().size(), 4u);
    scene.Step(0.01f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(standings.Rows()[size_t(i)]->BoundCar(), &Car(i));
        EXPECT_EQ(standings.Rows()[size_t(i)]->_placeText->GetText(), std::to_string(i + 1));
    }
    // Cars 1 and 2 swap places; rows 1 and 4 keep theirs.
    Racing::Car::CarStateManager* first = &Car(0);
    // The two cars that stay put are remembered before the swap, so the later comparison is with
    // the same cars as before.
    Racing::Car::CarStateManager* fourth = &Car(3);
    // After this line and before the next, cars 1 and 2 both hold place 2. The rows have to come
    // through that overlap and end up right once the second value is set. No step follows, so
    // rebinding must happen on the change itself.
    Car(2).RaceInfo->Placement.SetValue(2);
    Car(1).RaceInfo->Placement.SetValue(3);
    EXPECT_EQ(standings.Rows()[1]->BoundCar(), &Car(2));
    EXPECT_EQ(standings.Rows()[2]->BoundCar(), &Car(1));
    EXPECT_EQ(standings.Rows()[0]->BoundCar(), first);
    EXPECT_EQ(standings.Rows()[3]->BoundCar(), fourth);
    EXPECT_EQ(standings.Rows()[1]->_nameText->GetText(), "D2");

    // The finished mark belongs to the car, so it appears in the second row, where car 2 now
    // stands.
    Car(2).RaceInfo->Finished.SetValue(true);
    EXPECT_TRUE(standings.Rows()[1]->_finished->Enabled());
    EXPECT_FALSE(standings.Rows()[0]->_finished->Enabled());
}

TEST_F(RaceViews, TheLapCounterShowsTheRaceLapOverItsLaps) {
    Build(2);
    auto& view = View<Racing::Views::RaceView>();
    view.Bind(*race);
    EXPECT_EQ(view._raceText->GetText(), race->Info->Name);
    // The lap is set on the race itself and read back without a step, so the text follows the
    // change at once.
    race->CurrentLap.SetValue(2);
    EXPECT_EQ(view._lapText->GetText(), "2 / 3");
}

TEST_F(RaceViews, TheGridScreenShowsTheSlotFitsTheTappedCompoundAndStartsOnce) {
    Build(2);
    auto& grid = View<Racing::RaceStartView>();
    EXPECT_FALSE(grid.IsShown());
    int starts = 0;
    grid.Bind(Car(0), 1, [&] { ++starts; });
    EXPECT_TRUE(grid.IsShown());
    EXPECT_EQ(grid._quali->GetText(), "QUALI RESULT     P1");

    // The life is halved first so that the later check proves something: fitting a compound must
    // bring it back to 1.
    Car(0).PropertyManager->TyreLifeTime.SetValue(0.5f);
    // Two taps in a row show that the last one wins: the hard compound is fitted, and the soft
    // button goes back to the default gradient.
    grid._tyreButtons[0].Button->Click();
    grid._tyreButtons[2].Button->Click();
    EXPECT_EQ(Car(0).PropertyManager->Tyre.Value(), hard);
    EXPECT_FLOAT_EQ(Car(0).PropertyManager->TyreLifeTime.Value(), 1.0f);
    auto gradient = [&](size_t k) { return grid._tyreButtons[k].Button->GetComponent<engine::ui::Gradient>()->Value(); };
    EXPECT_EQ(gradient(2), grid._selectedGrad);
    EXPECT_EQ(gradient(0), grid._defaultGrad);

    grid._start->Click();
    // The first click hides the screen. A second one must not call the start callback again, or
    // the race would be started twice.
    grid._start->Click();
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(grid.IsShown());
}

TEST_F(RaceViews, ThePitButtonWalksThroughItsPanelsAndFollowsTheStop) {
    Build(2);
    auto& panel = View<Racing::Car::Views::PlayerCarView>();
    panel.Bind(Car(0));
    auto& pit = View<Racing::Car::Views::PitButton>();
    auto* button = pit.GetComponent<engine::ui::Button>();
    auto caption = [&] { return pit.GetComponentInChildren<engine::ui::Text>(true)->GetText(); };
    EXPECT_EQ(caption(), "PIT STOP");

    // Open and close: nothing is requested.
    button->Click();
    EXPECT_EQ(caption(), "CANCEL");
    EXPECT_TRUE(pit.SelectionOpen());
    // While a panel is open the same button closes it, and the car's pitting status stays
    // untouched.
    button->Click();
    EXPECT_EQ(caption(), "PIT STOP");
    EXPECT_FALSE(pit.SelectionOpen());
    EXPECT_EQ(Car(0).PittingStatus.Value(), PitStatus::NoPit);

    // Open, a compound, the repair: the stop is requested.
    button->Click();
    // Choosing a compound swaps the panels but doesn't request the stop yet; that waits for the
    // repair choice.
    pit._tyreButtons[1].Button->Click();
    EXPECT_FALSE(pit._tyreSelection->ActiveSelf());
    EXPECT_TRUE(pit._repairSelection->ActiveSelf());
    pit._repairButton->Click();
    EXPECT_EQ(Car(0).PittingStatus.Value(), PitStatus::WillPit);
    EXPECT_EQ(Car(0).NextTyre.Value(), medium);
    EXPECT_TRUE(Car(0).WillRepair.Value());
    EXPECT_EQ(caption(), "CANCEL PIT");
    EXPECT_TRUE(pit._tyreIndicator->ActiveSelf());
    EXPECT_TRUE(pit._repairIndicator->ActiveSelf());

    // Cancelled before the pit entry.
    button->Click();
    EXPECT_EQ(Car(0).PittingStatus.Value(), PitStatus::NoPit);
    EXPECT_EQ(caption(), "PIT STOP");
    EXPECT_FALSE(pit._tyreIndicator->ActiveSelf());

    // In the pit lane the button is shut; the timer runs from the car's stop to its release.
    Car(0).SetPitStop(soft, false);
    Car(0).PittingStatus.SetValue(PitStatus::InPit);
    EXPECT_EQ(caption(), "IN PIT");
    EXPECT_FALSE(button->Interactable());
    Car(0).InPittingStatus.SetValue(InPitStatus::TyreChange);
    EXPECT_EQ(pit._pitInfo->GetText(), "CHANGING TYRES");
    EXPECT_FLOAT_EQ(pit._timerCG->Alpha(), 1.0f);
    scene.StepSeconds(2.0, 0.01f);
    Car(0).InPittingStatus.SetValue(InPitStatus::Repair);
    EXPECT_EQ(pit._pitInfo->GetText(), "REPAIRING");
    scene.StepSeconds(1.0, 0.01f);
    Car(0).InPittingStatus.SetValue(InPitStatus::Move);
    scene.StepSeconds(0.5, 0.01f);
    // The timer counts 2 s of tyre change and 1 s of repair. The half second after the release is
    // not added, so 3.0 is expected and 3.5 would fail.
    EXPECT_NEAR(pit.PitTime(), 3.0f, 0.05f);
    EXPECT_EQ(pit._pitInfo->GetText(), "");
    // Three blinks, three seconds to read the time, then hidden.
    scene.StepSeconds(5.0, 0.01f);
    EXPECT_FLOAT_EQ(pit._timerCG->Alpha(), 0.0f);
}

TEST_F(RaceViews, TheDriverAsksForAStopOnlyWhileNoneIsRequested) {
    Build(2);
    auto& panel = View<Racing::Car::Views::PlayerCarView>();
    panel.Bind(Car(0));
    auto& radio = View<Racing::Car::Views::DriverMessageView>();
    // A stop is requested before the tyre life drops, which keeps the radio silent.
    Car(0).SetPitStop(soft, false);
    Car(0).PropertyManager->TyreLifeTime.SetValue(0.15f);
    EXPECT_FALSE(radio.OnDisplay);
    Car(0).CancelPitStop();
    // The life moves on to 0.14 instead of repeating 0.15, so there is a fresh change for the
    // radio to react to after the cancellation.
    Car(0).PropertyManager->TyreLifeTime.SetValue(0.14f);
    EXPECT_TRUE(radio.OnDisplay);
    EXPECT_EQ(radio._message->GetText(), "My tyres are almost gone! We should box now!");
    // Confirming opens the pit button's compound panel.
    radio._confirmButton->Click();
    EXPECT_TRUE(View<Racing::Car::Views::PitButton>().SelectionOpen());
    // Quiet for ten seconds after the dismissal.
    scene.StepSeconds(9.9, 0.05f);
    EXPECT_TRUE(radio.OnDisplay);
    scene.StepSeconds(0.2, 0.05f);
    EXPECT_FALSE(radio.OnDisplay);
}

TEST_F(RaceViews, TheTutorialPanelRunsNoRadio) {
    Build(2, /*tutorial=*/true);
    View<Racing::Car::Views::PlayerCarView>().Bind(Car(0));
    // A life of 0.1 is below the 0.14 that brings the message in an ordinary race, so silence here
    // comes from the tutorial panel.
    Car(0).PropertyManager->TyreLifeTime.SetValue(0.1f);
    EXPECT_FALSE(View<Racing::Car::Views::DriverMessageView>().OnDisplay);
}

TEST_F(RaceViews, BoostAndKnockOutStayCoolingWhileTheCarIsNotRacing) {
    Build(2);
    View<Racing::Car::Views::PlayerCarView>().Bind(Car(0));
    auto& boost = View<Racing::Car::Views::BoostButton>();
    // After 40 s the full cooldown is still left, which shows that it doesn't run down while the
    // car isn't racing. The click that follows is refused for the same reason.
    scene.StepSeconds(40.0, 0.1f);
    EXPECT_FLOAT_EQ(boost.CooldownLeft(), boost._boostCooldown);
    boost.GetComponent<engine::ui::Button>()->Click();
    EXPECT_FALSE(Car(0).PropertyManager->OnBoost.Value());
    EXPECT_FLOAT_EQ(boost._overlay->FillAmount(), 1.0f);
}

TEST_F(RaceViews, TheResultsListEveryCarAndPayOnce) {
    Build(3);
    Car(0).RaceInfo->Placement.SetValue(2);
    Car(1).RaceInfo->Placement.SetValue(1);
    Car(2).RaceInfo->Placement.SetValue(3);
    // The list is in finishing order and agrees with the places set above: car 1 first, car 0
    // second, car 2 third. The player is thus in row index 1, which the colour checks rely on.
    Racing::CarList order{(*cars)[1], (*cars)[0], (*cars)[2]};
    auto& results = View<Racing::Views::ResultView>();
    results.Show(order, 420);
    ASSERT_EQ(results.Rows().size(), 3u);
    EXPECT_EQ(results.Rows()[1]->_placement->GetText(), "2<sup>nd</sup>");
    EXPECT_EQ(results.Rows()[1]->_name->GetText(), "D0 Driver");
    EXPECT_EQ(results.Rows()[1]->_backs.front()->GetColor(), results.Rows()[1]->_playerColor);
    EXPECT_NE(results.Rows()[0]->_backs.front()->GetColor(), results.Rows()[0]->_playerColor);
    EXPECT_EQ(results._reward->GetText(), "420 <sprite=0>");
    results._continue->Click();
    // The first click shuts the button, so a second tap can't claim the reward again.
    EXPECT_FALSE(results._continue->Interactable());
}

// --- The tutorial's moments, as the player car panel calls them.

TEST_F(RaceViews, TheTutorialPanelCallsEachPromptOnceAtItsMoment) {
    Build(2, /*tutorial=*/true);
    View<Racing::Car::Views::PlayerCarView>().Bind(Car(0));
    TutorialView* tutorial = TutorialView::Find();
    ASSERT_TRUE(tutorial);
    // Reports whether the given prompt is up and the tutorial is holding, then dismisses in either
    // case, so that one check leaves nothing behind for the next.
    auto shown = [&](const engine::Ptr<engine::GameObject>& prompt) {
        const bool up = prompt->ActiveSelf() && tutorial->Holding();
        tutorial->Dismiss();
        return up;
    };
    auto& props = *Car(0).PropertyManager;
    auto& info = *Car(0).RaceInfo;

    // The pit stop: the first tyre life below 0.3, and only the first.
    props.TyreLifeTime.SetValue(0.3f);
    EXPECT_FALSE(shown(tutorial->_pit)) << "0.3 itself is not below 0.3";
    props.TyreLifeTime.SetValue(0.29f);
    EXPECT_TRUE(shown(tutorial->_pit));
    props.TyreLifeTime.SetValue(0.2f);
    EXPECT_FALSE(shown(tutorial->_pit)) << "once only";

    // The knock-out: the first change of its availability, either way, from lap 2 on.
    info.Lap.SetValue(1);
    // The flag is flipped from whatever it was, so this doesn't depend on its starting value. A
    // change on lap 1 must not use up the one prompt either, since the same flip on lap 2 still
    // has to bring it.
    Car(0).KnockOutAvailable.SetValue(!Car(0).KnockOutAvailable.Value());
    EXPECT_FALSE(shown(tutorial->_knockout)) << "on lap 1";
    info.Lap.SetValue(2);
    Car(0).KnockOutAvailable.SetValue(!Car(0).KnockOutAvailable.Value());
    EXPECT_TRUE(shown(tutorial->_knockout));
    Car(0).KnockOutAvailable.SetValue(!Car(0).KnockOutAvailable.Value());
    EXPECT_FALSE(shown(tutorial->_knockout)) << "once only";

    // The boost: the first frame on lap 2 with more than a quarter of the lap behind.
    struct Row {
        int lap;
        double share;
        bool prompt;
    };
    // The rows run in order and build on each other. Lap 1 and lap 3 give nothing, 0.25 is not
    // more than a quarter, 0.26 on lap 2 brings the prompt, and the last row shows that it doesn't
    // come twice.
    for (Row r : {Row{1, 0.9, false}, Row{2, 0.25, false}, Row{3, 0.5, false}, Row{2, 0.26, true},
                  Row{2, 0.5, false}}) {
        info.Lap.SetValue(r.lap);
        info.LapPercent = r.share;
        // The boost moment is looked for each frame, so a step is needed. None ran while the
        // knock-out part had the lap at 2, so the prompt can't have been spent earlier.
        scene.Step(0.01f);
        EXPECT_EQ(shown(tutorial->_boost), r.prompt) << "lap " << r.lap << ", share " << r.share;
    }
}

TEST_F(RaceViews, AnOrdinaryRaceHasNoPromptsAndItsRadioSpeaksBelowAFifth) {
    Build(2);
    View<Racing::Car::Views::PlayerCarView>().Bind(Car(0));
    EXPECT_EQ(TutorialView::Find(), nullptr);
    auto& radio = View<Racing::Car::Views::DriverMessageView>();
    // The limit is strict, and the pair 0.2 and 0.19 stands on either side of it.
    Car(0).PropertyManager->HealthPercentage.SetValue(0.2f);
    EXPECT_FALSE(radio.OnDisplay) << "0.2 itself is not below 0.2";
    Car(0).PropertyManager->HealthPercentage.SetValue(0.19f);
    EXPECT_TRUE(radio.OnDisplay);
    EXPECT_EQ(radio._message->GetText(), "I got damage! It slows me down. We should box to repair!");
    EXPECT_EQ(radio._confirmInfo->GetText(), "PIT STOP");
}

// --- The player car panel.

TEST_F(RaceViews, TheBarsWarnBelowThreeTenthsAndTheFiguresReadAsThePlayerSeesThem) {
    Build(2);
    auto& panel = View<Racing::Car::Views::PlayerCarView>();
    panel.Bind(Car(0));
    auto& props = *Car(0).PropertyManager;
    // Pairs each property with a pointer to the panel's outline member, so one loop can put all
    // three bars through the same values.
    struct Bar {
        const char* name;
        engine::ReactiveProperty<float>* value;
        engine::Ptr<engine::ui::Outline> Racing::Car::Views::PlayerCarView::*outline;
    };
    const Bar bars[] = {{"tyres", &props.TyreLifeTime, &Racing::Car::Views::PlayerCarView::_tyreOut},
                        {"fuel", &props.FuelPercentage, &Racing::Car::Views::PlayerCarView::_fuelOut},
                        {"health", &props.HealthPercentage, &Racing::Car::Views::PlayerCarView::_healthOut}};
    for (const Bar& b : bars) {
        b.value->SetValue(0.3f);
        EXPECT_FALSE((panel.*b.outline)->Enabled()) << b.name << " at 0.3";
        b.value->SetValue(0.299f);
        EXPECT_TRUE((panel.*b.outline)->Enabled()) << b.name << " below 0.3";
        // The outline must also go out again when the value recovers, not just come on.
        b.value->SetValue(0.8f);
        EXPECT_FALSE((panel.*b.outline)->Enabled()) << b.name << " at 0.8";
    }
    props.TyreLifeTime.SetValue(0.125f);
    EXPECT_EQ(panel._tyreInfo->GetText(), "12%");
    props.HealthPercentage.SetValue(0.375f);
    EXPECT_EQ(panel._healthInfo->GetText(), "38%");

    // The fuel's laps show from the first figure the race gives.
    EXPECT_FALSE(panel._fuelInfo->Enabled());
    // The figure is shown with one decimal: 3.46 reads as 3.5.
    props.FuelLapAmount.SetValue(3.46f);
    EXPECT_TRUE(panel._fuelInfo->Enabled());
    EXPECT_EQ(panel._fuelInfo->GetText(), "3.5 Laps");

    Car(0).RaceInfo->Lap.SetValue(2);
    EXPECT_EQ(panel._lapText->GetText(), "LAP 2");
}

TEST_F(RaceViews, ThePanelSlidesOutOfViewWhenThePlayersCarFinishes) {
    Build(2);
    auto& panel = View<Racing::Car::Views::PlayerCarView>();
    panel.Bind(Car(0));
    auto* rect = panel.GetComponent<engine::ui::RectTransform>();
    Car(0).RaceInfo->Finished.SetValue(true);
    // Halfway through, the panel must still be on its way, which tells a slide from a jump. At
    // 1.05 s in all it has to rest exactly at -1000.
    scene.StepSeconds(0.5, 0.01f);
    EXPECT_GT(rect->AnchoredPosition().y, -1000.0f);
    scene.StepSeconds(0.55, 0.01f);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().y, -1000.0f);
}

TEST_F(RaceViews, TheLapCounterNeverShowsMoreThanTheRacesLaps) {
    Build(2);
    auto& view = View<Racing::Views::RaceView>();
    view.Bind(*race);
    // The race has three laps, so 1 and 3 are shown as they are, while 4 and 7 are both held at 3.
    for (int lap : {1, 3, 4, 7}) {
        Car(0).RaceInfo->Lap.SetValue(lap);
        // Here the lap is set on the leading car, so the race needs a frame to pass it on to the
        // counter.
        scene.Step(0.01f);
        EXPECT_EQ(view._lapText->GetText(), std::to_string(std::min(lap, 3)) + " / 3")
            << "leader on lap " << lap;
    }
}

// --- The pit button's whole sequence, and what ForceOpen does in each state.

TEST_F(RaceViews, ThePitButtonsCaptionsFollowThePlayersSequence) {
    Build(2);
    View<Racing::Car::Views::PlayerCarView>().Bind(Car(0));
    auto& pit = View<Racing::Car::Views::PitButton>();
    auto* button = pit.GetComponent<engine::ui::Button>();
    auto caption = [&] { return pit.GetComponentInChildren<engine::ui::Text>(true)->GetText(); };
    auto& car = Car(0);
    struct Step {
        const char* does;
        std::function<void()> act;
        const char* caption;
    };
    // Each step starts from the state the one before it left, so their order can't be changed. The
    // caption stays CANCEL after the compound because the repair panel is open in its place.
    const Step steps[] = {
        {"bound", [] {}, "PIT STOP"},
        {"the button", [&] { button->Click(); }, "CANCEL"},
        {"a compound", [&] { pit._tyreButtons[2].Button->Click(); }, "CANCEL"},
        {"no repair", [&] { pit._noRepairButton->Click(); }, "CANCEL PIT"},
        {"the pit entry", [&] { car.PittingStatus.SetValue(PitStatus::InPit); }, "IN PIT"},
        {"a tap in the lane", [&] { button->Click(); }, "IN PIT"},
        {"the end of the lane", [&] { car.ExitPit(); }, "PIT STOP"},
    };
    for (const Step& st : steps) {
        st.act();
        EXPECT_EQ(caption(), st.caption) << "after " << st.does;
    }
    EXPECT_EQ(car.NextTyre.Value(), hard);
    // The choices outlive the stop: leaving the lane resets the caption, while the next compound
    // and the repair flag still read as they were picked.
    EXPECT_FALSE(car.WillRepair.Value());
}

TEST_F(RaceViews, ForceOpenActsLikeATapUnlessAPanelIsOpen) {
    Build(2);
    View<Racing::Car::Views::PlayerCarView>().Bind(Car(0));
    Scenes::BuildAudioManager(scene, 4);
    auto& pit = View<Racing::Car::Views::PitButton>();
    engine::AudioRecorder heard;
    engine::HapticsRecorder pulses;
    // Counts clips named "click" alone, so other sounds of the interface don't upset the numbers.
    auto clicks = [&] {
        size_t n = 0;
        for (const auto& c : heard.StartedClips()) n += c == "click";
        return n;
    };
    pit.ForceOpen();
    scene.Step(0.01f);
    EXPECT_TRUE(pit.SelectionOpen());
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(pulses.Count(engine::HapticType::Medium), 1u);

    // A panel is open: nothing at all, not even the sound.
    pit.ForceOpen();
    // The step gives a delayed sound the chance to show itself, so an unchanged count really means
    // silence.
    scene.Step(0.01f);
    EXPECT_TRUE(pit._tyreSelection->ActiveSelf());
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(pulses.Count(engine::HapticType::Medium), 1u);

    // In the pit lane: the sound and the pulse, and nothing else.
    pit.GetComponent<engine::ui::Button>()->Click();  // closes the panel
    Car(0).SetPitStop(soft, false);
    Car(0).PittingStatus.SetValue(PitStatus::InPit);
    // Closing the panel was a click too, so both recorders are emptied and the counts below start
    // from zero.
    heard.Clear();
    pulses.Clear();
    pit.ForceOpen();
    scene.Step(0.01f);
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(pulses.Count(engine::HapticType::Medium), 1u);
    EXPECT_FALSE(pit.SelectionOpen());
    EXPECT_EQ(Car(0).PittingStatus.Value(), PitStatus::InPit);
}

// --- The grid screen: the compound the car stands on is marked from the start.

TEST_F(RaceViews, TheGridScreenMarksTheCarsCompoundUntilAnotherIsTapped) {
    Build(2);
    Scenes::BuildAudioManager(scene, 4);
    engine::AudioRecorder heard;
    auto& grid = View<Racing::RaceStartView>();
    // A button without a "Selected" child counts as unmarked, so the test fails on an expectation
    // instead of a null pointer.
    auto marked = [&](size_t k) {
        engine::GameObject* m = grid._tyreButtons[k].Button->gameObject().FindChild("Selected");
        return m && m->ActiveSelf();
    };
    grid.Bind(Car(0), 2, [] {});
    scene.Step(0.01f);
    // The whole list is compared, so a second sound on opening would fail as well.
    EXPECT_EQ(heard.StartedClips(), std::vector<std::string>{"finish"})
        << "the grid screen comes up with its sound";
    EXPECT_EQ(grid._quali->GetText(), "QUALI RESULT     P2");
    EXPECT_TRUE(marked(1)) << "the car stands on the medium compound";
    EXPECT_FALSE(marked(0) || marked(2));
    EXPECT_FLOAT_EQ(Car(0).PropertyManager->TyreLifeTime.Value(), 1.0f);
    grid._tyreButtons[2].Button->Click();
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(0) || marked(1));
}
}  // namespace

// A row flips when it is rebound and stands at full height again half a second later, also when it
// is rebound again in the middle of a flip or twice within one frame.
TEST_F(RaceViews, AStandingsRowStandsFullHeightAfterEveryFlip) {
    Build(3);
    auto& standings = View<Racing::Views::StandingsView>();
    standings.Bind(*cars);
    scene.Step(0.01f);
    Racing::Views::StandingElementView& row = *standings.Rows()[1];
    auto* rect = row.GetComponent<engine::ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    scene.StepSeconds(0.6, 0.01f);  // the first binding's flip
    // At rest the height on the canvas equals the row's own height, which means no scale is left
    // over. Later flips are measured against this value.
    const float fullHeight = rect->CanvasRect().h;
    EXPECT_FLOAT_EQ(fullHeight, rect->LocalRect().h);
    // Waits 0.6 s, a little longer than the half-second flip, then wants a scale of exactly 1. A
    // flip that took its target from a half-collapsed row would stop short of that.
    auto settled = [&](const char* when) {
        scene.StepSeconds(0.6, 0.01f);
        EXPECT_FLOAT_EQ(row.transform().LocalScale().y, 1.0f) << when;
        EXPECT_FLOAT_EQ(rect->CanvasRect().h, fullHeight) << when;
    };
    row.Bind(Car(2));
    scene.StepSeconds(0.1, 0.01f);
    row.Bind(Car(1));  // mid-flip
    settled("after a rebinding mid-flip");
    row.Bind(Car(2));
    row.Bind(Car(1));  // twice in one frame
    settled("after two bindings in one frame");
}

// The standings as the race drives them: the cars' places published in the race's LateUpdate, a pass
// rebinding two neighbouring rows in one frame. Both rows flip, so for a moment they stand collapsed,
// and both stand full height once the flip is over; so do they when the pass is undone mid-flip.
TEST_F(RaceViews, TwoRowsRebindInOneFrameWhenTheirCarsSwapAndBothFlipBackToFullHeight) {
    Build(10);
    auto& standings = View<Racing::Views::StandingsView>();
    standings.Bind(*cars);
    // The race reorders its list of cars; these stay in the order they were made.
    std::vector<Racing::Car::CarStateManager*> made;
    for (int i = 0; i < 10; ++i) made.push_back(&Car(i));
    auto setAhead = [&](int car, double percent) { made[size_t(car)]->RaceInfo->LapPercent = percent; };
    // Car 0 leads with 0.90 and each later car is 0.01 behind, down to 0.81 for car 9, so the
    // starting order is also the order they were made in.
    for (int i = 0; i < 10; ++i) setAhead(i, 0.9 - 0.01 * i);
    scene.StepSeconds(0.6, 0.01f);  // the first binding's flips

    const auto& rows = standings.Rows();
    auto heights = [&] {
        std::vector<float> out;
        for (const auto& row : rows) out.push_back(row->transform().LocalScale().y);
        return out;
    };
    // Heights are compared exactly, so a finished flip has to end on 1 and not merely close to it.
    const std::vector<float> full(rows.size(), 1.0f);
    ASSERT_EQ(heights(), full);

    // Car 8 passes car 7: places 8 and 9 change hands in one frame.
    setAhead(8, 0.835);
    scene.Step(0.01f);
    EXPECT_EQ(rows[7]->BoundCar(), made[8]);
    EXPECT_EQ(rows[8]->BoundCar(), made[7]);
    // Together with the step above this is 0.3 s into the flip, when both rows are nearly flat.
    // The others must stand at full height, which shows that they were not rebound.
    scene.StepSeconds(0.29, 0.01f);
    for (size_t k = 0; k < rows.size(); ++k) {
        if (k == 7 || k == 8)
            EXPECT_LT(heights()[k], 0.1f) << "row " << k + 1 << " is in its flip";
        else
            EXPECT_FLOAT_EQ(heights()[k], 1.0f) << "row " << k + 1;
    }
    scene.StepSeconds(0.3, 0.01f);
    EXPECT_EQ(heights(), full);

    // Passed and passed back before the flip is over.
    setAhead(8, 0.80);
    scene.StepSeconds(0.1, 0.01f);
    setAhead(8, 0.835);
    scene.StepSeconds(0.6, 0.01f);
    EXPECT_EQ(rows[7]->BoundCar(), made[8]);
    EXPECT_EQ(heights(), full);
}
