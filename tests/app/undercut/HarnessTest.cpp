/*
 * Runs a game session inside the test process and steers it with JSON scripts of taps, keys, waits
 * and conditions. The fixture builds a session, puts a harness on its scene and runs one frame; a
 * test then sends scripts through Run or RunScript, which return false and fill the error text
 * when a step fails. Session and harness live for the whole test, so a second script goes on where
 * the first one stopped. Results are read from the save, the game core, the dumped widgets or the
 * error text. The harness works on the session's scene, so it is made after the session and
 * released before it.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/undercut/Harness.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "game/Game/GameCore.h"
#include "game/SaveDirFixture.h"
#include "game/Scenes/GameSession.h"
#include "game/Vorlo/Data/JsonValue.h"
#include "game/Vorlo/Services/PublisherSdk.h"

using undercut::Harness;
using undercut::Json;

namespace {

// The game as the harness runs it: a fresh save, a fixed seed, its first frame done. Its races are
// stand-ins that end within seconds, so that scripts can go through a whole race and back.
class HarnessTest : public testsupport::SaveDirTest {
protected:
    void SetUp() override {
        SaveDirTest::SetUp();
        Vorlo::Services::PublisherSdk::SetBackend(nullptr);
        Scenes::GameSessionOptions o;
        o.dataDir = DataPath();
        o.seed = 1;
        o.scene.standInRaces = true;
        // The scripts' timeouts rest on these lengths: a race of 2 s has to finish within 5 s, and
        // the tutorial of 1 s within 3 s or 5 s.
        o.scene.raceSeconds = 2.0f;
        o.scene.tutorialSeconds = 1.0f;
        session = std::make_unique<Scenes::GameSession>(o);
        harness = std::make_unique<Harness>(session->scene(), 1.0f / 60.0f);
        harness->RunFrames(1);
    }
    void TearDown() override {
        // The harness goes first because it works on the session's scene, and both go before the
        // base fixture cleans up.
        harness.reset();
        session.reset();
        SaveDirTest::TearDown();
    }
    // Clears the message first, so text from an earlier run cannot be taken for this one's. A
    // script that is not JSON throws in parse and never reaches the harness, so this helper suits
    // only well-formed text.
    bool Run(const char* script) {
        error.clear();
        return harness->RunScript(Json::parse(script), error);
    }
    Json Save() const { return Json::parse(ReadSave()); }

    engine::LogCapture log;
    std::unique_ptr<Scenes::GameSession> session;
    std::unique_ptr<Harness> harness;
    std::string error;
};

}  // namespace

TEST_F(HarnessTest, AScriptPlaysFromTheTutorialThroughARaceAndDumpsTheGarage) {
    const std::string dump = (Dir() / "garage.json").string();
    // The first condition waits out the tutorial, which a fresh save plays before the garage.
    // Waiting for the race's title before its log line makes sure the race was really entered. The
    // dump path is spliced into the JSON as it is, so it must hold no quote or backslash.
    const std::string script = R"([
        {"until": "text:GARAGE", "timeout": 5},
        {"key": "m"},
        {"tap": "RACE"},
        {"wait": 0.6},
        {"tap": "GarageCanvas/Races/Viewport/Row/Card 1/Face"},
        {"until": "widget:RACE 1/Title"},
        {"until": "log:RACE 1 finished", "timeout": 5},
        {"wait": 1.5},
        {"dump_ui": ")" + dump +
                               R"("}
    ])";
    ASSERT_TRUE(harness->RunScript(Json::parse(script), error)) << error;
    // The save keeps these numbers as strings, so a comparison with the number 2 would fail. The
    // 100 is what one press of "m" gives.
    EXPECT_EQ(Save()["level"], "2");
    EXPECT_EQ(Save()["money"], "100");

    // Back in the garage the race list is still open, for the next race; the strip waits parked below
    // the screen, so the dump (what a player could see) leaves it out.
    Json widgets = Json::parse(testsupport::ReadText(dump));
    // Both start as null and stay so if no widget has the path, which is how absence is tested
    // below.
    Json strip, back;
    for (auto& w : widgets) {
        if (w["path"] == "GarageCanvas/Strip/Race") strip = w;
        if (w["path"] == "GarageCanvas/Races/Back") back = w;
    }
    EXPECT_TRUE(strip.is_null()) << strip.dump(2);
    ASSERT_FALSE(back.is_null()) << widgets.dump(2);
    EXPECT_EQ(back["text"], "BACK");
    EXPECT_EQ(back["interactable"], true);
    EXPECT_EQ(back["alpha"], 1.0);
    for (auto& w : widgets) EXPECT_NE(w["path"], "GameView/Overlay") << "a cleared cover is not visible";
}

TEST_F(HarnessTest, TapsAtTheButtonsCentresOpenTheRaceListAndStartTheRace) {
    ASSERT_TRUE(Run(R"([{"until": "text:GARAGE", "timeout": 5}])")) << error;
    // Taps a widget's middle by coordinates: a rect with x 100 and width 40 is tapped at x 120.
    // The assertions inside leave only the lambda, so the test itself goes on after a failure.
    auto tapCentreOf = [&](const std::string& path) {
        Json button;
        // Dumps the widgets afresh on each call, because the first tap opens the list that holds
        // the second target.
        for (auto& w : Harness::DumpUi(session->scene()))
            if (w["path"] == path) button = w;
        ASSERT_FALSE(button.is_null()) << path;
        const float x = button["rect"]["x"].get<float>() + button["rect"]["width"].get<float>() / 2;
        const float y = button["rect"]["y"].get<float>() + button["rect"]["height"].get<float>() / 2;
        ASSERT_TRUE(harness->RunScript(Json::array({Json{{"tap_at", {x, y}}}, Json{{"wait", 0.6}}}), error))
            << error;
    };
    tapCentreOf("GarageCanvas/Strip/Race");
    // Tells the two taps apart: no race may be chosen until a card has been tapped.
    EXPECT_EQ(GameCore::Instance().CurrentRace(), nullptr) << "the strip opens the race list";
    tapCentreOf("GarageCanvas/Races/Viewport/Row/Card 1/Face");
    ASSERT_NE(GameCore::Instance().CurrentRace(), nullptr);
    EXPECT_EQ(GameCore::Instance().CurrentRace()->Name(), "RACE 1");
}

TEST_F(HarnessTest, NotNegatesACondition) {
    // The short second timeout does the checking. If "not" were ignored, the first step could hold
    // during the tutorial, and the garage would not appear within 0.1 s because the tutorial lasts
    // 1 s.
    ASSERT_TRUE(
        Run(R"([{"until": "not text:TUTORIAL", "timeout": 3}, {"until": "text:GARAGE", "timeout": 0.1}])"))
        << error;
}

struct FailingScript {
    const char* script;
    const char* says;  // part of the message
};

TEST_F(HarnessTest, AFailingStepStopsTheRunWithAMessageNamingIt) {
    // A wait of 0 is allowed, so the first case fails at step 2 and shows that steps are counted
    // from 1. A timeout of 0 is refused. The limit of a day is 5,184,000 frames at 60 a second,
    // which fits an int, while 1e300 seconds would not. Key names are lower case, so "M" is
    // refused although "m" is a key.
    const FailingScript cases[] = {
        {R"([{"wait": 0}, {"jump": 1}])", R"(step 2 {"jump":1}: a step needs exactly one of)"},
        {R"([{"wait": "soon"}])", R"(step 1 {"wait":"soon"}: wait needs a number)"},
        {R"([{"wait": -1}])", "wait needs a number"},
        {R"([{"tap": "RACE", "wait": 1}])", "exactly one of"},
        {R"([{"key": "m", "hold": 1}])", R"(unknown field "hold")"},
        {R"([{"key": ""}])", "key needs a text"},
        {R"([{"key": "M"}])", R"("M" is not a key name)"},
        {R"([{"key": "mm"}])", R"("mm" is not a key name)"},
        {R"([{"key": "f13"}])", R"("f13" is not a key name)"},
        {R"([{"wait": 86401}])", "from 0 to 86400"},
        {R"([{"wait": 1e300}])", "from 0 to 86400 (a day)"},
        {R"([{"until": "text:GARAGE", "timeout": 86400.5}])", "at most 86400 (a day)"},
        {R"([{"tap_at": [1e300, 0]}])", "tap_at needs [X, Y]"},
        {R"([{"tap_at": [1]}])", "tap_at needs [X, Y]"},
        {R"([{"until": "colour:red"}])", R"(unknown condition "colour:red")"},
        {R"([{"until": "text:"}])", "has nothing after"},
        {R"([{"until": "text:GARAGE", "timeout": 0}])", "timeout needs"},
        {R"([{"tap": "NO SUCH BUTTON"}])", R"(step 1 {"tap":"NO SUCH BUTTON"}: no visible widget)"},
        {R"([{"tap": "GarageCanvas/Title"}])", "no visible widget that takes input"},
        {R"([{"until": "text:PODIUM", "timeout": 0.5}])", R"("text:PODIUM" did not hold within 0.5 s)"},
        {R"([{"screenshot": "x.png"}])", "need a renderer"},
        {R"({"wait": 1})", "a script must be a JSON array"},
        {R"([3])", "step 1 3: a step must be a JSON object"},
    };
    // All cases share one session, and steps that do run move its time on, so a new case must not
    // count on a freshly started game.
    for (const auto& c : cases) {
        EXPECT_FALSE(Run(c.script)) << c.script;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.script << "\n  said: " << error;
    }
}

TEST_F(HarnessTest, TheWholeScriptIsCheckedBeforeItsFirstStep) {
    // The misspelt field is in the last step on purpose. One press of "m" gives 100 money, so a
    // balance of 0 shows that the two valid steps before it were not played.
    EXPECT_FALSE(Run(R"([{"key": "m"}, {"key": "m"}, {"wiat": 1}])"));
    EXPECT_NE(error.find("step 3"), std::string::npos) << error;
    EXPECT_EQ(GameCore::Profile().Money.Value(), 0) << "no step ran";
}

TEST_F(HarnessTest, ALogConditionSeesOnlyLinesWrittenSinceItsStep) {
    ASSERT_TRUE(Run(R"([{"until": "log:TUTORIAL finished", "timeout": 3}])")) << error;
    // The tutorial has already finished and does not finish again, so only the old line could
    // satisfy this condition, and it must not.
    EXPECT_FALSE(Run(R"([{"until": "log:TUTORIAL finished", "timeout": 0.5}])"));
}

TEST_F(HarnessTest, AScreenshotGoesToTheInstalledRenderer) {
    std::vector<std::string> shots;
    // The screenshotter belongs to the class, not to one harness, and this one refers to a local
    // vector.
    Harness::SetScreenshotter([&](engine::Scene&, const std::string& path, std::string&) {
        shots.push_back(path);
        return true;
    });
    const bool ok = Run(R"([{"screenshot": "garage.png"}])");
    // Removed before anything is checked, so no later test can call a lambda whose vector is gone.
    // The result is kept in a variable for that reason.
    Harness::SetScreenshotter(nullptr);
    EXPECT_TRUE(ok) << error;
    EXPECT_EQ(shots, std::vector<std::string>{"garage.png"});
}

TEST_F(HarnessTest, AScriptFileThatIsNotJsonIsNamed) {
    const auto path = (Dir() / "bad.json").string();
    // The array breaks off after a comma, so the file can be read but not parsed. The missing file
    // below has to give a different message.
    testsupport::WriteText(path, "[{\"wait\": 1},");
    EXPECT_FALSE(harness->RunScriptFile(path, error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("not JSON"), std::string::npos) << error;
    EXPECT_FALSE(harness->RunScriptFile((Dir() / "missing.json").string(), error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TEST_F(HarnessTest, KeysAKeyboardReportsAreAccepted) {
    // Covers a single letter, a function key, a named key and a name with a space in it.
    EXPECT_TRUE(
        Run(R"([{"key": "m"}, {"key": "c"}, {"key": "f12"}, {"key": "space"}, {"key": "left shift"}])"))
        << error;
}

// A script file that is not a script is refused with a message, never a crash or a hang.
TEST_F(HarnessTest, AHostileScriptFileIsRefusedCleanly) {
    struct Case {
        const char* name;
        // Puts the entry at the path. An assertion that fails in here leaves only this function,
        // and the loop still tries the path.
        std::function<void(const std::string& path)> make;
        const char* says;
    };
    // Opening a pipe to read blocks until someone writes, and /dev/zero never ends, so the kind of
    // file has to be settled before its content is read. 1e400 is correct JSON grammar but lies
    // beyond the largest double, about 1.8e308, and is reported as not JSON.
    const Case cases[] = {
        {"nested 100,000 deep",
         [](const std::string& p) {
             testsupport::WriteText(p, std::string(100000, '[') + std::string(100000, ']'));
         },
         "nested deeper than 16 levels"},
        {"a number past a double",
         [](const std::string& p) { testsupport::WriteText(p, R"([{"wait": 1e400}])"); }, "not JSON"},
        {"a pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "not a regular file"},
        {"a directory", [](const std::string& p) { std::filesystem::create_directory(p); },
         "not a regular file"},
        {"a link to /dev/zero", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         "not a regular file"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets its own name, because the entries stay in the folder and mkfifo or
        // create_symlink fails on a name that exists.
        const std::string path = (Dir() / ("script" + std::to_string(++n))).string();
        c.make(path);
        EXPECT_FALSE(harness->RunScriptFile(path, error)) << c.name;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << "\n  said: " << error;
        EXPECT_NE(error.find(path), std::string::npos) << c.name << "\n  said: " << error;
    }
}

// The real game's first race (the tutorial): its results panel waits below the screen and its grid
// screen is hidden by its canvas group, so neither counts as visible when the race begins.
TEST(HarnessVisibility, APanelOffScreenOrHiddenByItsGroupIsNotVisible) {
    testsupport::TempDir tmp;
    // The data path is shared by the whole process and no fixture restores it here, so the test
    // keeps the old value and puts it back at the end.
    const std::string oldData = engine::Application::PersistentDataPath();
    Scenes::GameSessionOptions o;
    o.dataDir = (tmp.path() / "data").string();
    o.seed = 1;
    {
        Scenes::GameSession session(o);
        Harness harness(session.scene(), 1.0f / 60.0f);
        harness.RunFrames(1);
        std::string error;
        // Stops as soon as the race view is visible, so the checks below begin at the start of the
        // race.
        ASSERT_TRUE(harness.RunScript(
            Json::parse(R"([{"until": "widget:Rookie Run/RaceHUD/RaceView/Race"}])"), error))
            << error;
        // Each condition must stay false for a whole second of play. They are tried in turn, so
        // the fourth is watched from about 3 s to 4 s after the race view appeared.
        for (const char* condition : {"widget:Rookie Run/RaceHUD/ResultView", "text:RESULTS", "text:CONTINUE",
                                      "text:CHOOSE YOUR TYRES"}) {
            Json step = Json::array({Json{{"until", condition}, {"timeout", 1}}});
            EXPECT_FALSE(harness.RunScript(step, error)) << condition << " held at the start of the race";
        }
        // Looks for the name anywhere in the path, so widgets inside the panel count as well as
        // the panel itself.
        for (const auto& w : Harness::DumpUi(session.scene()))
            EXPECT_EQ(w["path"].get<std::string>().find("ResultView"), std::string::npos) << w.dump();
    }
    engine::Application::SetPersistentDataPath(oldData);
}
