/*
 * Checks how a savable value keeps memory, file and subscribers in step. Making one loads its key
 * from the store or writes its default; a change reaches the file first and the subscribers after.
 * A restart is played by ending one scene and making another in the same process, so the second
 * has to get its values from the file. Files are compared as whole text, which makes the layout
 * and quoting part of what is checked.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/SaveDirFixture.h"
#include "game/Vorlo/Data/SavableProperty.h"
#include "support/Recorder.h"

using namespace Vorlo::Data;

namespace {
class SavableTest : public testsupport::SaveDirTest {};
}  // namespace

TEST_F(SavableTest, ANewKeyIsInTheFileAsSoonAsItsSavableExists) {
    engine::Scene scene;
    SavableInt money("money", 0);
    EXPECT_EQ(ReadSave(), "{\n  \"money\": \"0\"\n}");
}

TEST_F(SavableTest, AStoredValueWinsOverTheDefaultAfterARestart) {
    {
        engine::Scene scene;
        SavableInt money("money", 0);
        money.SetValue(250);
    }
    EXPECT_EQ(ReadSave(), testsupport::Golden("save/money_250.json"));
    engine::Scene restarted;
    // The default differs from the saved value on purpose: 250 can then come only from the file.
    SavableInt money("money", 1000);
    EXPECT_EQ(money.Value(), 250);
    EXPECT_EQ(ReadSave(), testsupport::Golden("save/money_250.json"));
}

TEST_F(SavableTest, StringsAreQuotedTwiceAndFloatsKeepTheirShortText) {
    {
        engine::Scene scene;
        SavableString name("name", "");
        // The string's own JSON text, quotes included, is stored as a string again, so abc appears
        // in the file as "\"abc\"".
        name.SetValue("abc");
        SavableFloat speed("speed", 0.1f);
        SavableFloat grip("grip", 0.0f);
        grip.SetValue(10.0f);
    }
    EXPECT_EQ(ReadSave(), testsupport::Golden("save/savable_string_float.json"));
    engine::Scene restarted;
    SavableString name("name", "other");
    SavableFloat speed("speed", 5.0f);
    EXPECT_EQ(name.Value(), "abc");
    // Compared exactly: the short text has to parse back to the very same float.
    EXPECT_EQ(speed.Value(), 0.1f);
}

TEST_F(SavableTest, SettingTheSameValueWritesNothingAndNotifiesNobody) {
    engine::Scene scene;
    SavableInt money("money", 3);
    testsupport::Recorder<int> seen;
    auto sub = money.Subscribe(seen.Fn());
    std::filesystem::remove(SavePath());  // a write would bring it back
    money.SetValue(3);
    EXPECT_FALSE(SaveExists());
    // The single 3 is the call made on subscribing; the SetValue adds none.
    EXPECT_EQ(seen.calls, std::vector<int>{3});
}

TEST_F(SavableTest, SubscribersHearAtOnceThenAfterEveryChangeWithTheFileAlreadyWritten) {
    engine::Scene scene;
    SavableInt money("money", 0);
    std::vector<std::string> fileAtCall;
    testsupport::Recorder<int> seen;
    auto sub = money.Subscribe([&](const int& v) {
        seen(v);
        // Reading inside the callback proves the order: if subscribers were called before the
        // write, the call for 40 would still find 0 in the file.
        fileAtCall.push_back(ReadSave());
    });
    money.SetValue(40);
    money.SetValue(41);
    EXPECT_EQ(seen.calls, (std::vector<int>{0, 40, 41}));
    ASSERT_EQ(fileAtCall.size(), 3u);
    EXPECT_EQ(fileAtCall[1], "{\n  \"money\": \"40\"\n}");
    EXPECT_EQ(fileAtCall[2], "{\n  \"money\": \"41\"\n}");

    sub.Dispose();
    money.SetValue(42);
    EXPECT_EQ(seen.Count(), 3u) << "a disposed subscription hears nothing more";
}

// Each savable reads the store when it is made and then keeps its own value. The file holds
// whichever was set last, here 5 and then 7, and the other savable does not hear of it.
TEST_F(SavableTest, TwoSavablesOfOneKeyDoNotShareAValue) {
    engine::Scene scene;
    SavableInt a("k", 1);
    SavableInt b("k", 2);
    EXPECT_EQ(b.Value(), 1) << "b loads what a wrote";
    a.SetValue(5);
    EXPECT_EQ(b.Value(), 1);
    EXPECT_EQ(ReadSave(), "{\n  \"k\": \"5\"\n}");
    b.SetValue(7);
    EXPECT_EQ(a.Value(), 5);
    EXPECT_EQ(ReadSave(), "{\n  \"k\": \"7\"\n}");
}

TEST_F(SavableTest, AWrongKindLoadsTheDefaultAndTheDefaultIsWrittenBack) {
    // Two kinds of wrong: abc is not JSON at all, while 7 is valid JSON but not a bool. Each costs
    // one logged error, and the default replaces the stored text.
    WriteSave("{\n  \"money\": \"abc\",\n  \"tutorial\": \"7\"\n}");
    engine::LogCapture log;
    engine::Scene scene;
    SavableInt money("money", 0);
    SavableBool tutorial("tutorial", false);
    EXPECT_EQ(money.Value(), 0);
    EXPECT_FALSE(tutorial.Value());
    EXPECT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(ReadSave(), "{\n  \"money\": \"0\",\n  \"tutorial\": \"false\"\n}");
}

TEST_F(SavableTest, AStoreIsMadeOnTheSpotWhenTheSceneHasNone) {
    engine::Scene scene;
    EXPECT_EQ(scene.FindObjectOfType<VorloDataManager>(), nullptr);
    SavableBool flag("flag", true);
    EXPECT_NE(scene.FindObjectOfType<VorloDataManager>(), nullptr);
    EXPECT_EQ(ReadSave(), "{\n  \"flag\": \"true\"\n}");
}

TEST_F(SavableTest, ASavableMadeInsideATemplateBuilderReadsTheFile) {
    // Awake waits for the builder to end, so the store made during it loads on first use instead.
    WriteSave("{\n  \"money\": \"12\"\n}");
    engine::Scene scene;
    int loaded = -1;
    engine::Template t{"race", [&](engine::Scene& s) -> engine::GameObject& {
                           auto& root = s.CreateGameObject("Race");
                           SavableInt money("money", 0);
                           // The savable lives only as long as the builder's body, so its value is
                           // copied out for the check.
                           loaded = money.Value();
                           return root;
                       }};
    scene.Instantiate(t);
    EXPECT_EQ(loaded, 12);
    // Had the store not loaded first, the default 0 would have been written over the 12.
    EXPECT_EQ(ReadSave(), "{\n  \"money\": \"12\"\n}");
}
