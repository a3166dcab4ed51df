#pragma once
// The game's garage as a player meets it: the whole main scene on a save of the test's own, stepped
// frame by frame, pressed by taps at the widgets' centres (so only what a player could press is
// pressed). Its races are stand-ins that end within seconds unless a test asks for the content's.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiAutomation.h"
#include "game/Game/GameCore.h"
#include "game/Garage/UiSound.h"
#include "game/SaveDirFixture.h"
#include "game/Scenes/GameSession.h"
#include "game/Vorlo/Data/JsonValue.h"

namespace garagetest {

constexpr float kDt = 1.0f / 60.0f;

class GarageTest : public testsupport::SaveDirTest {
protected:
    void SetUp() override {
        SaveDirTest::SetUp();
        engine::Screen::SetSize(1920, 1080);
        Garage::UiSound::Click = [this] { ++clicks; };
    }
    void TearDown() override {
        session.reset();
        Garage::UiSound::Click = nullptr;
        SaveDirTest::TearDown();
    }

    // Starts the game on the save as it stands (with the tutorial already played unless the save says
    // otherwise) and runs its first frame.
    void Launch(bool standInRaces = true) {
        session.reset();
        if (!SaveExists()) WriteSave(R"({"tutorial": "true"})");
        Scenes::GameSessionOptions o;
        o.dataDir = DataPath();
        o.seed = 1;
        o.scene.standInRaces = standInRaces;
        o.scene.raceSeconds = 2.0f;
        o.scene.raceCount = 3;
        o.scene.standInRaceDefinitions = races;
        session = std::make_unique<Scenes::GameSession>(o);
        Step();
    }

    engine::Scene& scene() { return session->scene(); }
    void Step(int frames = 1) { scene().StepFrames(frames, kDt); }
    void StepSeconds(float seconds) { Step(int(seconds / kDt + 0.5f)); }

    // The object at `path`, active or not (its root must be active).
    engine::GameObject* Find(const std::string& path) {
        const size_t slash = path.find('/');
        engine::GameObject* root = scene().Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        return root->FindChild(path.substr(slash + 1));
    }
    template <class T>
    T* Get(const std::string& path) {
        engine::GameObject* g = Find(path);
        EXPECT_NE(g, nullptr) << "no object " << path;
        return g ? g->GetComponent<T>() : nullptr;
    }

    // Taps the widget at `path` where a player would, and runs the frame that sees the tap. False when
    // the widget is not there to be tapped.
    bool Tap(const std::string& path) {
        std::optional<engine::ui::WidgetMatch> match = engine::ui::FindWidget(scene(), {path, ""});
        if (!match || !match->reachable) return false;
        engine::ui::TapAt(scene(), match->center);
        Step();
        return true;
    }
    // Taps a strip button and waits for its panel to slide in.
    void Open(const std::string& strip) {
        ASSERT_TRUE(Tap("GarageCanvas/Strip/" + strip)) << strip;
        StepSeconds(0.6f);
    }
    bool Interactable(const std::string& path) {
        auto* b = Get<engine::ui::Button>(path);
        return b && b->IsInteractable();
    }

    ::Profile& profile() { return GameCore::Profile(); }
    Vorlo::Data::Json Save() const { return Vorlo::Data::Json::parse(ReadSave()); }

    // A race definition of the test's own for the list of stand-in races.
    static Properties::RaceRef Race(const std::string& name, int cost, bool open, int laps = 3) {
        auto race = std::make_shared<Properties::RacePropertiesSO>();
        race->Name = name;
        race->Cost = cost;
        race->DefaultUnlocked = open;
        race->LapCount = laps;
        return race;
    }

    std::unique_ptr<Scenes::GameSession> session;
    // The stand-in races' definitions (empty: three free ones).
    std::vector<Properties::RaceRef> races;
    int clicks = 0;
};

}  // namespace garagetest
