// The same seed and the same inputs give the same race at any frame rate: the harness at 60, 10 and
// 8 frames a second plays the first-launch race through the same taps and keys, and every car ends in
// the same place, bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "app/undercut/Harness.h"
#include "app/undercut/Options.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Game/GameCore.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/SaveDirFixture.h"
#include "game/Scenes/GameSession.h"
#include "game/Vorlo/Services/PublisherSdk.h"

using undercut::Harness;
using undercut::Json;

namespace {

struct Outcome {
    std::vector<float> cars;  // every car's position and lap progress, in the scene's order
    int money = 0;
    double gameSeconds = 0.0;
    bool operator==(const Outcome&) const = default;
};

class FrameRateTest : public testsupport::SaveDirTest {
protected:
    void SetUp() override {
        SaveDirTest::SetUp();
        Vorlo::Services::PublisherSdk::SetBackend(nullptr);
    }

    // A fresh save with seed 3 (its first launch plays the tutorial race at once), driven through the
    // harness at `frameTime`: taps and a key at times that every frame rate here reaches exactly.
    Outcome Play(float frameTime) {
        std::filesystem::remove(SavePath());
        std::filesystem::remove(SavePath().string() + ".bak");  // or the game would restore it
        std::filesystem::remove_all(DataPath());
        std::filesystem::create_directories(DataPath());
        Scenes::GameSessionOptions o;
        o.dataDir = DataPath();
        o.seed = 3;
        Scenes::GameSession session(o);
        Harness harness(session.scene(), frameTime);
        harness.RunFrames(1);
        // To the frame nearest `t` of real time: an 8-a-second frame is 7.5 steps, so the real time
        // after a frame is not always a whole number of frames (the first frame runs 7 of its steps).
        auto runTo = [&](double t) {
            harness.RunFrames(int(std::lround((t - session.scene().clock().unscaledTime) / frameTime)));
        };
        auto step = [&](const char* json) {
            std::string error;
            EXPECT_TRUE(harness.RunScript(Json::parse(json), error)) << error;
        };
        // A tap anywhere (a tutorial prompt's dismissal), a tap where the pit button stands and the
        // developer's money key, each at a whole half second.
        runTo(1.0);
        step(R"([{"tap_at": [960, 540]}])");
        runTo(4.0);
        step(R"([{"tap_at": [1500, 140]}])");
        runTo(4.5);
        step(R"([{"key": "m"}])");
        runTo(9.0);

        Outcome out;
        for (auto* car : session.scene().FindObjectsOfType<Racing::Car::CarStateManager>()) {
            const engine::Vec3 p = car->transform().Position();
            out.cars.insert(out.cars.end(), {p.x, p.y, p.z, float(car->RaceInfo->LapPercent)});
        }
        out.money = GameCore::Profile().Money.Value();
        out.gameSeconds = session.scene().clock().time;
        return out;
    }

    engine::LogCapture log;
};

}  // namespace

TEST_F(FrameRateTest, TheSameInputsGiveTheSameRaceAt60And10And8FramesASecond) {
    const Outcome at60 = Play(1.0f / 60.0f);
    ASSERT_FALSE(at60.cars.empty()) << "the first launch plays a race";
    EXPECT_EQ(at60.money, 100) << "the key reached the game";
    bool moved = false;
    for (size_t i = 0; i + 3 < at60.cars.size(); i += 4) moved |= at60.cars[i + 3] > 0.0f;
    EXPECT_TRUE(moved) << "the cars raced";

    for (float frameTime : {0.1f, 0.125f}) {
        const Outcome other = Play(frameTime);
        EXPECT_EQ(other.cars.size(), at60.cars.size());
        for (size_t i = 0; i < std::min(other.cars.size(), at60.cars.size()); ++i)
            EXPECT_EQ(std::memcmp(&other.cars[i], &at60.cars[i], sizeof(float)), 0)
                << "frame time " << frameTime << ": car value " << i << " is " << other.cars[i] << ", not "
                << at60.cars[i];
        EXPECT_EQ(other.money, at60.money);
        EXPECT_EQ(other.gameSeconds, at60.gameSeconds) << "frame time " << frameTime;
    }
}

// --speed runs N times the steps a frame in the window and the page, from 1 to 16.
TEST(Options, SpeedIsAWholeNumberFrom1To16) {
    struct Case {
        const char* value;
        bool ok;
        int speed;
    } cases[] = {{"1", true, 1},   {"16", true, 16},  {"4", true, 4},   {"0", false, 1},
                 {"17", false, 1}, {"2.5", false, 1}, {"-3", false, 1}, {"x", false, 1}};
    for (const Case& c : cases) {
        undercut::Options o;
        std::string error;
        EXPECT_EQ(undercut::ParseOptions({"--speed", c.value}, o, error), c.ok) << c.value;
        EXPECT_EQ(o.speed, c.speed) << c.value;
        if (!c.ok) {
            EXPECT_NE(error.find("--speed"), std::string::npos) << error;
        }
    }
    undercut::Options o;
    std::string error;
    EXPECT_TRUE(undercut::ParseOptions({}, o, error));
    EXPECT_EQ(o.speed, 1) << "real time by default";
}
