/*
 * Checks two small rules of the property data: how a modifier turns a curve into a value, and how
 * a race decides whether it is open. The modifier cases form a table that is run through one
 * parameterised test. The unlock tests work on the data manager and its save, because a race
 * object holds just its name and default while the stored flag lives under a key made from the
 * name.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "game/Properties/CarPropertyModifier.h"
#include "game/Properties/RacePropertiesSO.h"
#include "game/SaveDirFixture.h"
#include "game/Vorlo/Data/VorloDataManager.h"

using Properties::CarPropertyModifier;
using Properties::RacePropertiesSO;
using Vorlo::Data::VorloDataManager;

namespace {

// The lifetime is the point at which the curve is read; the curve's value, held between 0 and 1,
// then blends from minValue to maxValue.
struct ModifierCase {
    const char* name;
    float minValue, maxValue;
    engine::Curve curve;
    float lifetime;
    float expected;
};

class ModifierTest : public ::testing::TestWithParam<ModifierCase> {};

}  // namespace

TEST_P(ModifierTest, BlendsBetweenMinAndMaxByTheClampedCurve) {
    // Middle reads 0.25 from its curve: -2 + 4 * 0.25 = -1. Falling reads 0.8: 1.5 - 2.5 * 0.8 =
    // -0.5. CurveBelowZero reads -2, which is held at 0 and gives 1.5.
    const ModifierCase& c = GetParam();
    const CarPropertyModifier m{c.minValue, c.maxValue, c.curve};
    EXPECT_FLOAT_EQ(m.Evaluate(c.lifetime), c.expected);
}

// The case names end up in the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModifierTest,
    ::testing::Values(
        // The curve's value is the blend factor: 0 gives MinValue, 1 MaxValue, between them a mix.
        ModifierCase{"Middle", -2.0f, 2.0f, engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 0.25f, -1.0f},
        ModifierCase{"NewTyre", -2.0f, 2.0f, engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 1.0f, 2.0f},
        // A curve below 0 gives exactly MinValue, above 1 exactly MaxValue.
        ModifierCase{"CurveBelowZero", 1.5f, 4.0f, engine::Curve::Linear(0.0f, -3.0f, 1.0f, -1.0f), 0.5f, 1.5f},
        ModifierCase{"CurveAboveOne", 1.5f, 4.0f, engine::Curve::Linear(0.0f, 2.0f, 1.0f, 5.0f), 0.5f, 4.0f},
        // MinValue above MaxValue: the modifier falls as the curve rises.
        ModifierCase{"Falling", 1.5f, -1.0f, engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f), 0.8f, -0.5f},
        ModifierCase{"NoKeysIsMinValue", 3.0f, 9.0f, engine::Curve(), 0.7f, 3.0f}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- unlock flags --------------------------------------------------------------------------------

namespace {

class UnlockTest : public testsupport::SaveDirTest {
protected:
    static RacePropertiesSO Race(std::string name, bool defaultUnlocked) {
        RacePropertiesSO r;
        r.Name = std::move(name);
        r.DefaultUnlocked = defaultUnlocked;
        return r;
    }
    VorloDataManager& Store() { return VorloDataManager::Instance(); }
    engine::Scene scene_;
};

}  // namespace

TEST_F(UnlockTest, ReadsTheDefaultUntilAFlagIsStoredAndNeverWritesOnRead) {
    const RacePropertiesSO open = Race("Harbour Dash", true);
    const RacePropertiesSO locked = Race("Night Loop", false);
    EXPECT_EQ(open.UnlockKey(), "Harbour Dash_unlocked");

    EXPECT_TRUE(open.IsUnlocked());
    EXPECT_FALSE(locked.IsUnlocked());
    EXPECT_FALSE(Store().HasKey(open.UnlockKey()));
    EXPECT_FALSE(SaveExists()) << "reading an unlock flag writes nothing";

    // Setting the flag works on a const race because it changes the store and not the object.
    locked.SetIsUnlocked(true);
    EXPECT_TRUE(locked.IsUnlocked());
    // The whole text is compared, so the earlier reads of the open race must not have left a key
    // behind either.
    EXPECT_EQ(ReadSave(), "{\n  \"Night Loop_unlocked\": true\n}");
}

// A stored false is not the same as no stored value: the default counts just while the key is
// missing.
TEST_F(UnlockTest, AStoredFalseOverridesAnOpenDefault) {
    Store().SetBool("Harbour Dash_unlocked", false);
    EXPECT_FALSE(Race("Harbour Dash", true).IsUnlocked());
}

TEST_F(UnlockTest, RacesSharingANameShareTheFlag) {
    const RacePropertiesSO a = Race("Twin", false);
    const RacePropertiesSO b = Race("Twin", false);
    a.SetIsUnlocked(true);
    // Both objects build the key "Twin_unlocked", so what one stores the other reads.
    EXPECT_TRUE(b.IsUnlocked());
}
