/*
 * Runs the game's flow from launch to garage, race and back, on a scene built like the main one.
 * Launch creates the objects, the first stepped frame starts them and decides between tutorial and
 * garage, and LoadRace and EndRace then switch between garage and race. The outcome is read from
 * which objects are active, the save file, the overlay and the calls the publisher recorded. A
 * stored profile has to be written before Launch, and the first frame stepped before a race is
 * loaded or ended.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/Game/GameCore.h"
#include "game/Game/GameView.h"
#include "game/RecordingPublisher.h"
#include "game/SaveDirFixture.h"
#include "game/Vorlo/Data/JsonValue.h"
#include "game/Vorlo/Services/OstrelAnalytics.h"
#include "game/Vorlo/Services/PublisherSdk.h"
#include "game/Vorlo/Views/GameSettings.h"

namespace {

// Reads the profile from its own Start, as the garage and the race views do.
class ProfileReader : public engine::Component {
public:
    // Starts at -1, which no profile in these tests holds, so a Start that did not run cannot pass
    // for a profile with no money.
    int moneySeen = -1;

protected:
    void Start() override { moneySeen = GameCore::Profile().Money.Value(); }
};

// A scene like the game's: garage, garage canvas, and the controller with its analytics adapter and the
// settings, with templates that make a named root so that the copies can be found.
class GameFlowTest : public testsupport::SaveDirTest {
protected:
    // The scene owns everything the pointers refer to, so they are good for as long as the World
    // is. It is handed out by unique_ptr, which keeps the scene at one address.
    struct World {
        engine::Scene scene;
        GameCore* core = nullptr;
        engine::GameObject* garage = nullptr;
        engine::GameObject* canvas = nullptr;
        ProfileReader* reader = nullptr;
    };

    // The lambda copies the name because the template is kept and run long after this call has
    // returned.
    static engine::Template Named(const std::string& name) {
        return {name, [name](engine::Scene& s) -> engine::GameObject& { return s.CreateGameObject(name); }};
    }

    // Instantiates the main template but steps no frame, so a test can look at the state before
    // the first Start.
    std::unique_ptr<World> Launch(bool withAnalytics = true) {
        auto w = std::make_unique<World>();
        // Capturing by reference works because Instantiate runs the lambda before this function
        // returns.
        engine::Template main{"Main", [&](engine::Scene& s) -> engine::GameObject& {
                                  auto& root = s.CreateGameObject("Main");
                                  // Added before GameCore exists, so the reader gains nothing from
                                  // being created late: the profile has to be ready ahead of its
                                  // Start.
                                  w->reader =
                                      &s.CreateGameObject("Reader", &root).AddComponent<ProfileReader>();
                                  w->garage = &s.CreateGameObject("Garage", &root);
                                  w->canvas = &s.CreateGameObject("GarageCanvas", &root);
                                  auto& coreObject = s.CreateGameObject("GameCore", &root);
                                  if (withAnalytics)
                                      coreObject.AddComponent<Vorlo::Services::OstrelAnalytics>();
                                  auto& core = coreObject.AddComponent<GameCore>();
                                  // As in the game: the settings come after the profile.
                                  coreObject.AddComponent<Vorlo::Views::GameSettings>();
                                  core._tutorial = Named("Tutorial");
                                  // Three entries make 0 to 2 the valid race indices, and the
                                  // distinct names show which one was created.
                                  core._racePrefabs = {Named("Race 0"), Named("Race 1"), Named("Race 2")};
                                  core._garage = w->garage;
                                  core._garageCanvas = w->canvas;
                                  w->core = &core;
                                  return root;
                              }};
        w->scene.Instantiate(main);
        return w;
    }

    static bool Shown(engine::GameObject* g) { return g->ActiveInHierarchy(); }

    // Belongs to the fixture, so it outlives the worlds the tests create and keeps the calls of
    // several launches in one list.
    testsupport::RecordingPublisher publisher;
};

}  // namespace

TEST_F(GameFlowTest, FirstLaunchPlaysTheTutorialAndSavesTheProfile) {
    auto w = Launch();
    EXPECT_TRUE(Shown(w->garage)) << "nothing happens before the first frame";
    w->scene.StepFrames(1);
    ASSERT_NE(w->core->CurrentRace(), nullptr);
    EXPECT_EQ(w->core->CurrentRace()->Name(), "Tutorial");
    EXPECT_FALSE(Shown(w->garage));
    EXPECT_FALSE(Shown(w->canvas));
    // Compares the whole text of the file, so a change in its layout fails here as well as a
    // change in its values.
    EXPECT_EQ(ReadSave(), testsupport::Golden("save/first_launch.json"));
    EXPECT_EQ(publisher.calls, std::vector<std::string>{"level_start 0"});
    EXPECT_FLOAT_EQ(GameView::Instance().OverlayAlpha(), 0.0f) << "no fade for the tutorial";
}

TEST_F(GameFlowTest, ASecondLaunchAfterAnUnfinishedTutorialShowsTheGarage) {
    { Launch()->scene.StepFrames(1); }
    // Drops the first launch's "level_start 0". That world is already destroyed, and what carries
    // over to the next launch is the save file.
    publisher.calls.clear();
    auto w = Launch();
    w->scene.StepFrames(3);
    EXPECT_EQ(w->core->CurrentRace(), nullptr);
    EXPECT_TRUE(Shown(w->garage));
    EXPECT_TRUE(Shown(w->canvas));
    EXPECT_EQ(w->scene.Find("Tutorial"), nullptr);
    EXPECT_TRUE(publisher.calls.empty());
}

TEST_F(GameFlowTest, TheProfileIsReadyForEveryStart) {
    // Numbers are stored as JSON strings, so this also covers turning "1200" into 1200.
    WriteSave("{\n  \"money\": \"1200\"\n}");
    auto w = Launch();
    w->scene.StepFrames(1);
    EXPECT_EQ(w->reader->moneySeen, 1200);
}

TEST_F(GameFlowTest, LoadRaceCreatesThatTemplateCoversTheScreenAndReportsTheStoredLevel) {
    WriteSave("{\n  \"level\": \"5\",\n  \"tutorial\": \"true\"\n}");
    auto w = Launch();
    w->scene.StepFrames(1);
    // The index picks the template, while the level reported comes from the profile: race 2 is
    // created and level 5 is reported.
    w->core->LoadRace(2);
    ASSERT_NE(w->core->CurrentRace(), nullptr);
    EXPECT_EQ(w->core->CurrentRace()->Name(), "Race 2");
    EXPECT_FALSE(Shown(w->garage));
    EXPECT_FALSE(Shown(w->canvas));
    EXPECT_FLOAT_EQ(GameView::Instance().OverlayAlpha(), 1.0f) << "covered at once";
    // Half-way, InExpo has reached 2^-5 = 0.03125, which leaves the alpha near 0.97.
    w->scene.StepSeconds(0.5);
    EXPECT_GT(GameView::Instance().OverlayAlpha(), 0.9f) << "InExpo keeps it nearly covered";
    w->scene.StepSeconds(0.55);
    EXPECT_FLOAT_EQ(GameView::Instance().OverlayAlpha(), 0.0f);
    EXPECT_EQ(publisher.calls, std::vector<std::string>{"level_start 5"});
}

TEST_F(GameFlowTest, EndRaceDestroysTheRaceReportsTheLevelThenCountsIt) {
    WriteSave("{\n  \"level\": \"5\",\n  \"tutorial\": \"true\"\n}");
    auto w = Launch();
    w->scene.StepFrames(1);
    w->core->LoadRace(0);
    // Reads as empty once its object is destroyed, where a raw pointer would dangle.
    engine::Ptr<engine::GameObject> race(w->core->CurrentRace());
    w->scene.StepFrames(10);
    w->core->EndRace();
    // Gives the destruction a frame to be carried out before the pointer is tested.
    w->scene.StepFrames(1);
    EXPECT_FALSE(race) << "the copy is destroyed with everything in it";
    EXPECT_EQ(w->core->CurrentRace(), nullptr);
    EXPECT_TRUE(Shown(w->garage));
    EXPECT_TRUE(Shown(w->canvas));
    // The completed level is reported before it is raised: 5 goes out, then the profile and the
    // save hold 6.
    EXPECT_EQ(publisher.calls, (std::vector<std::string>{"level_start 5", "level_complete 5"}));
    EXPECT_EQ(GameCore::Profile().Level.Value(), 6);
    EXPECT_EQ(Vorlo::Data::Json::parse(ReadSave())["level"], "6");
}

// The end of a race covers the screen at once and clears it over 1 s, as the start does.
TEST_F(GameFlowTest, EndRaceCoversTheScreenAndClearsItOverOneSecond) {
    WriteSave("{\n  \"tutorial\": \"true\"\n}");
    auto w = Launch();
    w->scene.StepFrames(1);
    w->core->LoadRace(0);
    // Outlasts the cover LoadRace put on, so the full alpha seen below can come from EndRace
    // alone.
    w->scene.StepSeconds(1.5);
    ASSERT_FLOAT_EQ(GameView::Instance().OverlayAlpha(), 0.0f);
    w->core->EndRace();
    EXPECT_FLOAT_EQ(GameView::Instance().OverlayAlpha(), 1.0f) << "covered at once";
    // At 0.9 s the easing stands at 2^-1, so about half of the cover is left.
    w->scene.StepSeconds(0.9);
    EXPECT_GT(GameView::Instance().OverlayAlpha(), 0.0f) << "still clearing before 1 s";
    w->scene.StepSeconds(0.15);
    EXPECT_FLOAT_EQ(GameView::Instance().OverlayAlpha(), 0.0f);
}

// The tutorial is reported as level 0 whatever the stored level holds (a save from before the
// tutorial existed, or one edited by hand), and the level counted on from there is the stored one.
TEST_F(GameFlowTest, TheTutorialIsReportedAsLevelZeroWhateverTheStoredLevel) {
    WriteSave("{\n  \"level\": \"7\",\n  \"tutorial\": \"false\"\n}");
    auto w = Launch();
    w->scene.StepFrames(1);
    ASSERT_NE(w->core->CurrentRace(), nullptr);
    EXPECT_EQ(w->core->CurrentRace()->Name(), "Tutorial");
    ASSERT_FALSE(publisher.calls.empty());
    EXPECT_EQ(publisher.calls.front(), "level_start 0");
    w->core->EndRace();
    // The stored 7 is used for the completion, although the start of the same race went out as 0.
    EXPECT_EQ(publisher.calls.back(), "level_complete 7");
}

TEST_F(GameFlowTest, AFreshInstallReportsEveryLevelInTurnToTheAnalyticsLog) {
    // The default backend this time: the log beside the save file is what the publisher would get.
    Vorlo::Services::PublisherSdk::SetBackend(nullptr);
    auto w = Launch();
    w->scene.StepFrames(1);
    // Ends the tutorial, which takes the level from 0 to 1. The two races below then run as levels
    // 1 and 2 and leave 3 in the save.
    w->core->EndRace();
    for (int race = 0; race < 2; ++race) {
        w->scene.StepFrames(2);
        w->core->LoadRace(race);
        w->scene.StepFrames(2);
        w->core->EndRace();
    }
    w->scene.StepFrames(1);
    EXPECT_EQ(Vorlo::Data::Json::parse(ReadSave())["level"], "3");

    // The log holds one JSON object per line, so each line is parsed by itself.
    std::istringstream lines(testsupport::ReadText(Vorlo::Services::AnalyticsLogBackend::LogPath()));
    std::vector<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        auto j = Vorlo::Data::Json::parse(line);
        // The details have to be present and empty: a missing field would read as null, which is
        // not equal to an empty string.
        EXPECT_EQ(j["detail1"], "");
        EXPECT_EQ(j["detail2"], "");
        // The level is a number in the log, unlike in the save file, where it is a string.
        seen.push_back(j["event"].get<std::string>() + " " + std::to_string(j["level"].get<int>()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"level_start 0", "level_complete 0", "level_start 1",
                                              "level_complete 1", "level_start 2", "level_complete 2"}));
}

TEST_F(GameFlowTest, WithoutAnAdapterNothingIsReportedAndTheFlowIsTheSame) {
    auto w = Launch(/*withAnalytics=*/false);
    w->scene.StepFrames(1);
    w->core->EndRace();
    // Loaded with no frame since EndRace, so the flow must cope with a race begun in the frame the
    // last one ended. The two endings take the level from 0 to 2.
    w->core->LoadRace(1);
    w->core->EndRace();
    EXPECT_TRUE(publisher.calls.empty());
    EXPECT_EQ(GameCore::Profile().Level.Value(), 2);
}

TEST_F(GameFlowTest, TheDeveloperKeyAddsAHundredOncePerPress) {
    auto w = Launch();
    w->scene.StepFrames(1);
    auto& input = w->scene.input();
    input.KeyDown("m");
    w->scene.StepFrames(5);  // held: counted once
    input.KeyUp("m");
    w->scene.StepFrames(1);
    // Pressed and released with no frame between, and still counted once, which brings the total
    // to 200.
    input.KeyDown("m");
    input.KeyUp("m");
    w->scene.StepFrames(1);
    // This key pays through the coin burst, whose credit comes about a second later, so one frame
    // on the total is still 200.
    input.KeyDown("c");
    w->scene.StepFrames(1);
    EXPECT_EQ(GameCore::Profile().Money.Value(), 200);
    EXPECT_EQ(Vorlo::Data::Json::parse(ReadSave())["money"], "200");
}

TEST_F(GameFlowTest, ARaceIndexOutsideTheListIsRefused) {
    auto w = Launch();
    w->scene.StepFrames(1);
    // Closes the tutorial of the first launch, so that an empty CurrentRace and a visible garage
    // below show that the refused call changed nothing.
    w->core->EndRace();
    // Created just before the calls under test, so errors logged during launch are not counted.
    engine::LogCapture log;
    // The list has three races, so 3 is the first index past its end; -1 below tests the other
    // side. Each refusal logs one error.
    w->core->LoadRace(3);
    EXPECT_EQ(w->core->CurrentRace(), nullptr);
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(Shown(w->garage));
    w->core->LoadRace(-1);
    EXPECT_EQ(log.Errors().size(), 2u);
}
