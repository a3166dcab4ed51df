/*
 * Runs the static advert service and the analytics component against a recording publisher, then
 * compares its ordered call list with the expected strings. The advert tests share one static
 * flag, which each sets before its first request; the analytics test builds its own publisher and
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/Game/MonetizationService.h"
#include "game/RecordingPublisher.h"
#include "game/Vorlo/Services/OstrelAnalytics.h"

namespace {
class AdvertTest : public ::testing::Test {
protected:
    // The flag is static and outlives the fixture, so without this a test that set it would leave
    // adverts on for later tests in the same process.
    void TearDown() override { MonetizationService::IntersAvail = false; }
    engine::Scene scene;
    testsupport::RecordingPublisher publisher;
};
}  // namespace

TEST_F(AdvertTest, TheTutorialRequestsNothing) {
    MonetizationService::IntersAvail = false;
    MonetizationService::ShowInter("race_end");
    MonetizationService::ShowInter("pit_exit");
    EXPECT_TRUE(publisher.calls.empty());
}

TEST_F(AdvertTest, ANormalRaceAsksTheSdkOnceEachTimeWithTheIntervalInForce) {
    MonetizationService::IntersAvail = true;
    MonetizationService::ShowInter("pit_exit");
    MonetizationService::ShowInter("race_end");
    EXPECT_EQ(publisher.calls, (std::vector<std::string>{"interstitial pit_exit", "interstitial race_end"}));
}

TEST_F(AdvertTest, TheSdkIntervalHoldsBackARequestSoonAfterAShownAdvert) {
    MonetizationService::IntersAvail = true;
    publisher.showsAdverts = true;
    Vorlo::Services::PublisherSdk::SetMinInterstitialInterval(30);
    MonetizationService::ShowInter("pit_exit");
    // Ten seconds is inside the 30-second interval, so the next request is held back. Another 21
    // make 31 since the shown advert, and that request passes: one held back does not restart the
    // interval.
    scene.StepSeconds(10);
    MonetizationService::ShowInter("race_end");
    scene.StepSeconds(21);
    MonetizationService::ShowInter("race_end");
    EXPECT_EQ(publisher.calls, (std::vector<std::string>{"interstitial pit_exit", "held back race_end",
                                                         "interstitial race_end"}));
}

TEST(Analytics, LevelEventsFollowTheSuccessFlag) {
    testsupport::RecordingPublisher publisher;
    engine::Scene scene;
    auto& analytics = scene.CreateGameObject("Core").AddComponent<Vorlo::Services::OstrelAnalytics>();
    analytics.LevelStarted(false, 3);
    analytics.LevelFinished(false, 4);
    analytics.LevelFinished(true, 4);
    EXPECT_EQ(publisher.calls,
              (std::vector<std::string>{"level_start 3", "level_fail 4", "level_complete 4"}));
}
