/*
 * Checks where PublisherSdk sends game events and advert requests, and when it holds an advert
 * back. With no backend set, calls become JSON lines in a log file, which the first group reads
 * back and parses. The interval tests use a recording publisher instead and compare the calls it
 * received. The backend and the interval are static state, so the log tests reset both before and
 * after each run.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/RecordingPublisher.h"
#include "game/SaveDirFixture.h"
#include "game/Vorlo/Data/JsonValue.h"
#include "game/Vorlo/Services/PublisherSdk.h"

using Vorlo::Data::Json;
using Vorlo::Services::AnalyticsLogBackend;
using Vorlo::Services::PublisherSdk;

namespace {

class AnalyticsLogTest : public testsupport::SaveDirTest {
protected:
    void SetUp() override {
        SaveDirTest::SetUp();
        PublisherSdk::SetBackend(nullptr);
        PublisherSdk::ResetInterval();
    }
    // Static settings outlive the fixture, so they are cleared here too, before the base class
    // takes down the save directory.
    void TearDown() override {
        PublisherSdk::SetBackend(nullptr);
        PublisherSdk::ResetInterval();
        SaveDirTest::TearDown();
    }
    std::vector<Json> Lines() const {
        std::istringstream in(testsupport::ReadText(AnalyticsLogBackend::LogPath()));
        std::vector<Json> out;
        // Each line is parsed on its own, so an event spread over two lines, or a blank line
        // between events, makes the parse throw and the test fail.
        for (std::string line; std::getline(in, line);) out.push_back(Json::parse(line));
        return out;
    }
};

}  // namespace

TEST_F(AnalyticsLogTest, EveryEventAndRequestIsOneJsonLineBesideTheSave) {
    engine::Scene scene;
    EXPECT_EQ(AnalyticsLogBackend::LogPath(), DataPath() + ":analytics.jsonl");
    PublisherSdk::LevelStart(0);
    // Thirty frames of 0.05 seconds move the clock to 1.5, the time expected in the later lines;
    // the first event was logged at 0.0.
    scene.StepFrames(30, 0.05f);
    PublisherSdk::LevelComplete(0, "a", "b");
    PublisherSdk::LevelFail(7);
    PublisherSdk::ShowInterstitial("race_end");
    PublisherSdk::ShowInterstitial("pit_exit", true);

    auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(Vorlo::Data::DumpCompact(lines[0]),
              R"({"time":0.0,"event":"level_start","level":0,"detail1":"","detail2":""})");
    EXPECT_EQ(Vorlo::Data::DumpCompact(lines[1]),
              R"({"time":1.5,"event":"level_complete","level":0,"detail1":"a","detail2":"b"})");
    EXPECT_EQ(lines[2]["event"], "level_fail");
    EXPECT_EQ(lines[2]["level"], 7);
    // The log backend displays nothing, so the request is recorded with "shown" false. The second
    // request follows with no time passed and still gets its own line.
    EXPECT_EQ(
        Vorlo::Data::DumpCompact(lines[3]),
        R"({"time":1.5,"event":"interstitial","placement":"race_end","ignore_interval":false,"shown":false})");
    EXPECT_EQ(lines[4]["ignore_interval"], true);
}

TEST_F(AnalyticsLogTest, ALogThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    engine::Scene scene;
    std::filesystem::create_directories(AnalyticsLogBackend::LogPath());  // a directory in its place
    engine::LogCapture log;
    PublisherSdk::LevelStart(1);
    // The second event fails in the same way, but must add no further error.
    PublisherSdk::LevelStart(2);
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST(PublisherInterval, IgnoringTheIntervalLetsARequestThrough) {
    testsupport::RecordingPublisher publisher;
    publisher.showsAdverts = true;
    engine::Scene scene;
    // No frame is stepped between the requests, so "b" comes 0 seconds after "a", inside the 30,
    // and is held back. "c" comes just as early and passes only because of its flag. The held-back
    // request is still reported to the publisher.
    PublisherSdk::SetMinInterstitialInterval(30);
    PublisherSdk::ShowInterstitial("a");
    PublisherSdk::ShowInterstitial("b");
    PublisherSdk::ShowInterstitial("c", true);
    EXPECT_EQ(publisher.calls, (std::vector<std::string>{"interstitial a", "held back b",
                                                         "interstitial c ignoring interval"}));
}

TEST(PublisherInterval, AnAdvertNotShownStartsNoInterval) {
    testsupport::RecordingPublisher publisher;
    publisher.showsAdverts = false;
    engine::Scene scene;
    PublisherSdk::ShowInterstitial("a");
    // "b" comes right after "a" and still goes through, because only an advert that was really
    // shown starts the waiting time.
    PublisherSdk::ShowInterstitial("b");
    EXPECT_EQ(publisher.calls, (std::vector<std::string>{"interstitial a", "interstitial b"}));
}
