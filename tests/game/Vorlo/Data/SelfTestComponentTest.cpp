/*
 * Runs the VorloDataTest component in fresh scenes and checks its effects: the lines it logs, the
 * save file it leaves and the record it stored. The save file is what links one run to the next,
 * so a second run starts from what the first one wrote.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/SaveDirFixture.h"
#include "game/Vorlo/Data/VorloDataManager.h"
#include "game/Vorlo/Data/VorloDataTest.h"

using Vorlo::Data::Test::VorloDataTest;

namespace {

class SelfTest : public testsupport::SaveDirTest {
protected:
    // Runs the component's first frame in a fresh scene and returns the information lines.
    std::vector<std::string> RunOnce() {
        // The capture starts before the scene exists, so lines logged while the component is being
        // added are returned too.
        engine::LogCapture log;
        engine::Scene scene;
        scene.CreateGameObject("Test").AddComponent<VorloDataTest>();
        scene.StepFrames(1);
        return log.Infos();
    }
};

}  // namespace

TEST_F(SelfTest, FirstRunLogsEveryStepAndSavesOneKeyOfEachKind) {
    EXPECT_EQ(RunOnce(),
              (std::vector<std::string>{"Int value: 0", "Int value: 10", "TestInt pass.", "TestFloat pass.",
                                        "TestBool pass.", "TestString pass.", "TestObject pass."}));
    EXPECT_EQ(ReadSave(), testsupport::Golden("save/self_test_first_run.json"));
}

TEST_F(SelfTest, SecondRunLoadsTheStoredIntegerAndLogsItOnce) {
    RunOnce();
    EXPECT_EQ(RunOnce(),
              (std::vector<std::string>{"Int value: 10", "TestInt pass.", "TestFloat pass.", "TestBool pass.",
                                        "TestString pass.", "TestObject pass."}));
    EXPECT_EQ(ReadSave(), testsupport::Golden("save/self_test_first_run.json"));
}

TEST_F(SelfTest, TheObjectRecordReadsBack) {
    RunOnce();
    engine::Scene scene;
    // With nullopt as the default, a missing record can be told from one holding ordinary values,
    // and the assertion then stops the test before an empty optional is read.
    auto value = Vorlo::Data::VorloDataManager::Instance().GetObject<std::optional<VorloDataTest::Test>>(
        "object", std::nullopt);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(*value, (VorloDataTest::Test{1, true, -1.0f, "s"}));
}
