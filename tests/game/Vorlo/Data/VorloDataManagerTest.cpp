/*
 * Checks the key-value store behind VorloDataManager from both ends: what its getters return and
 * what reaches the JSON save. A typical test puts a save in place if it needs one, opens a scene,
 * calls setters or getters, then compares the file text, the raw data or the captured log. Where
 * the number of writes matters, a memory back end that counts them replaces the file. Damaged
 * files and single values of the wrong kind have their own parameterised groups, which expect
 * defaults and a logged error.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/SaveDirFixture.h"
#include "game/Vorlo/Data/FileDataSource.h"
#include "game/Vorlo/Data/SavableProperty.h"
#include "game/Vorlo/Data/VorloDataManager.h"

using namespace Vorlo::Data;
namespace fs = std::filesystem;

namespace {

// An in-memory back end that counts what the store asks of it.
class CountingSource : public IDataSource {
public:
    explicit CountingSource(std::string text = "") : text_(std::move(text)) {}
    std::string Read() override { return text_; }
    bool Write(const std::string& content) override {
        // Counts the call even when the text is unchanged, so a count of zero proves that the
        // store itself held the write back.
        ++writes;
        text_ = content;
        return true;
    }
    void Clear() override {
        ++clears;
        text_.clear();
    }
    std::string Describe() const override { return "memory"; }
    const std::string& Text() const { return text_; }
    int writes = 0;
    int clears = 0;

private:
    std::string text_;
};

class StoreTest : public testsupport::SaveDirTest {
protected:
    VorloDataManager& Store() { return VorloDataManager::Instance(); }
    // Swaps the file for a counting back end holding `text`.
    CountingSource& UseMemory(std::string text = "") {
        auto owned = std::make_unique<CountingSource>(std::move(text));
        // The reference is taken before the move, because `owned` is null afterwards. The store
        // then owns the source, so the reference is good only while the store keeps it.
        CountingSource& ref = *owned;
        Store().UseSource(std::move(owned));
        return ref;
    }
};

}  // namespace

TEST_F(StoreTest, FirstStartIsAnEmptyObjectAndWritesNoFile) {
    engine::Scene scene;
    EXPECT_EQ(Store().GetRawData(), "{}");
    // Reading an empty store must not create a file, or a first start could no longer be told from
    // a later one by the file's presence.
    EXPECT_FALSE(SaveExists());
    EXPECT_EQ(Store().SavePath(), SavePath().string());
}

TEST_F(StoreTest, TheFileLiesBesideTheDataDirectoryNamedAfterIt) {
    engine::Scene scene;
    Store().SetInt("x", 1);
    EXPECT_TRUE(fs::exists(fs::path(DataPath() + ":VorloDB.json")));
    EXPECT_TRUE(fs::is_empty(DataPath())) << "nothing is written inside the data directory";
}

TEST_F(StoreTest, PlainSettersWritePlainJsonValues) {
    engine::Scene scene;
    Store().SetInt("i", -7);
    Store().SetFloat("f", 0.25f);
    Store().SetString("s", "a \"quoted\"\ttab\\");
    Store().SetBool("race_1_unlocked", true);
    // The whole text is compared, which fixes the two-space indent, the key order, the escaping
    // and the lack of a final newline.
    EXPECT_EQ(ReadSave(),
              "{\n  \"i\": -7,\n  \"f\": 0.25,\n  \"s\": \"a \\\"quoted\\\"\\ttab\\\\\",\n"
              "  \"race_1_unlocked\": true\n}");
    EXPECT_EQ(Store().GetInt("i", 0), -7);
    EXPECT_EQ(Store().GetFloat("f", 0), 0.25f);
    EXPECT_EQ(Store().GetString("s", ""), "a \"quoted\"\ttab\\");
    EXPECT_TRUE(Store().GetBool("race_1_unlocked", false));
    EXPECT_EQ(Store().GetRawData(), ReadSave());
}

TEST_F(StoreTest, GettersOfAbsentKeysGiveTheDefaultAndWriteNothing) {
    engine::Scene scene;
    auto& mem = UseMemory();
    // Each default differs from the type's zero value, so a getter that returned zero, false or
    // empty text for an absent key would fail.
    EXPECT_EQ(Store().GetInt("none", 5), 5);
    EXPECT_EQ(Store().GetFloat("none", 1.5f), 1.5f);
    EXPECT_EQ(Store().GetString("none", "d"), "d");
    EXPECT_TRUE(Store().GetBool("race_3_unlocked", true));
    EXPECT_EQ(Store().GetObject<int>("none", 9), 9);
    EXPECT_EQ(mem.writes, 0);
    EXPECT_FALSE(Store().HasKey("none"));
}

TEST_F(StoreTest, KeysKeepTheirFirstPlaceWhenWrittenAgain) {
    engine::Scene scene;
    Store().SetObject("b", 1);
    Store().SetObject("a", 5);
    Store().SetBool("race_1_unlocked", false);
    Store().SetObject("c", 3);
    // The second writes of "b" and of the bool must change the values in place: "b" stays ahead of
    // "a" although it is written last.
    Store().SetObject("b", 2);
    Store().SetBool("race_1_unlocked", true);
    EXPECT_EQ(ReadSave(), testsupport::Golden("save/key_order.json"));
}

TEST_F(StoreTest, KeysReadFromAFileKeepTheFileOrder) {
    WriteSave("{\n  \"zeta\": 1,\n  \"alpha\": 2\n}");
    engine::Scene scene;
    // Replacing "alpha" keeps it second, after "zeta", and the new key "mid" goes to the end;
    // sorting the keys would put "alpha" first.
    Store().SetInt("alpha", 3);
    Store().SetInt("mid", 4);
    EXPECT_EQ(ReadSave(), "{\n  \"zeta\": 1,\n  \"alpha\": 3,\n  \"mid\": 4\n}");
}

TEST_F(StoreTest, ObjectsAreStoredAsTheirCompactJsonText) {
    engine::Scene scene;
    Store().SetObject("int", 250);
    Store().SetObject("bool", false);
    Store().SetObject("text", std::string("abc"));
    Store().SetObject("float", 10.0f);
    auto raw = Json::parse(ReadSave());
    // SetObject wraps each value's JSON text in a JSON string, so 250 is stored as the string
    // "250", and a text gains a second pair of quotes inside its own.
    EXPECT_EQ(raw["int"], "250");
    EXPECT_EQ(raw["bool"], "false");
    EXPECT_EQ(raw["text"], "\"abc\"");
    EXPECT_EQ(raw["float"], "10.0");
    EXPECT_EQ(Store().GetObject<int>("int", 0), 250);
    EXPECT_EQ(Store().GetObject<std::string>("text", ""), "abc");
}

// Float text: the shortest that reads back as the same float, ".0" on whole numbers.
struct FloatCase {
    float value;
    const char* text;
};
class FloatTextTest : public StoreTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(FloatTextTest, ReadsBackAsTheSameFloat) {
    const FloatCase c = GetParam();
    engine::Scene scene;
    Store().SetObject("o", c.value);
    Store().SetFloat("p", c.value);
    // SetObject leaves a string under "o" and SetFloat a bare number under "p", so one is compared
    // as text and the other is dumped first. Both must use the same digits.
    auto raw = Json::parse(ReadSave());
    EXPECT_EQ(raw["o"].get<std::string>(), c.text);
    EXPECT_EQ(DumpCompact(raw["p"]), c.text);

    engine::Scene restarted;
    // The default 99 is not among the cases, so a value that failed to load cannot pass as a
    // match.
    float viaObject = VorloDataManager::Instance().GetObject<float>("o", 99.0f);
    float viaFloat = VorloDataManager::Instance().GetFloat("p", 99.0f);
    // Comparing bytes demands the identical float: a neighbouring value fails, and so would -0.0
    // in place of 0.0, which == accepts.
    EXPECT_EQ(std::memcmp(&viaObject, &c.value, sizeof(float)), 0) << c.text;
    EXPECT_EQ(std::memcmp(&viaFloat, &c.value, sizeof(float)), 0) << c.text;
}

// The cases cover whole numbers, fractions and the ends of the range. 1/3 needs eight digits to
// read back exactly, 3.4028235e38 is the largest finite float, and 1e-45 is enough to name the
// smallest positive one, about 1.4e-45.
INSTANTIATE_TEST_SUITE_P(
    Texts, FloatTextTest,
    ::testing::Values(FloatCase{10.0f, "10.0"}, FloatCase{-1.0f, "-1.0"}, FloatCase{0.0f, "0.0"},
                      FloatCase{0.1f, "0.1"}, FloatCase{1.0f / 3.0f, "0.33333334"},
                      FloatCase{16777216.0f, "16777216.0"}, FloatCase{2.5e-7f, "2.5e-07"},
                      FloatCase{3.4028235e38f, "3.4028235e+38"}, FloatCase{1.0e-45f, "1e-45"}));

TEST_F(StoreTest, DeleteSaveRemovesTheFileAndTheNextChangeWritesOnlyItself) {
    engine::Scene scene;
    SavableInt money("money", 100);
    SavableInt wing("wing_lvl", 1);
    Store().DeleteSave();
    EXPECT_FALSE(SaveExists());
    EXPECT_EQ(Store().GetRawData(), "{}");
    EXPECT_EQ(money.Value(), 100) << "existing savables keep their values";
    // This change rewrites the file after the deletion. "money" still holds 100 in memory but has
    // not changed since, so it must not come back with "wing_lvl".
    wing.SetValue(3);
    EXPECT_EQ(ReadSave(), testsupport::Golden("save/delete_then_change.json"));

    engine::Scene restarted;
    // The default is 0 here and was 100 before, so a leftover stored value would show up as 100.
    SavableInt moneyAgain("money", 0);
    EXPECT_EQ(moneyAgain.Value(), 0) << "an absent key loads its default";
}

// A save is never written empty, so an empty file is damage (a write cut short by the system), not a
// first start: it is kept aside and the player is told.
TEST_F(StoreTest, AZeroLengthFileIsDamageNotAFirstStart) {
    WriteSave("");
    engine::LogCapture log;
    engine::Scene scene;
    EXPECT_EQ(Store().GetRawData(), "{}");
    // An assertion rather than an expectation, because the next line indexes the first error.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("it is empty"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(Store().Notice().Value(), VorloDataManager::kLostNotice);
}

TEST_F(StoreTest, AByteOrderMarkIsHonoured) {
    // The three leading bytes are the UTF-8 byte order mark, which is not JSON and has to be
    // skipped before parsing. The value after it is in the string form SetObject writes, so
    // GetObject yields 42.
    WriteSave("\xEF\xBB\xBF{\n  \"money\": \"42\"\n}");
    engine::Scene scene;
    EXPECT_EQ(Store().GetObject<int>("money", 0), 42);
}

TEST_F(StoreTest, RewritingTheSameDocumentLeavesTheFileAlone) {
    engine::Scene scene;
    auto& mem = UseMemory("{\n  \"money\": \"5\"\n}");
    // Storing 5 gives the string "5" that is already there, so the document is the same and
    // nothing is written. Storing 6 changes it and costs exactly one write.
    Store().SetObject("money", 5);
    EXPECT_EQ(mem.writes, 0);
    Store().SetObject("money", 6);
    EXPECT_EQ(mem.writes, 1);
}

// A damaged save must neither crash the game nor be lost: it is kept aside and the store starts empty.
class DamagedSaveTest : public StoreTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedSaveTest, IsKeptAsideAndTheStoreStartsEmpty) {
    const std::string damaged = GetParam();
    WriteSave(damaged);
    // Capturing begins before the store is first used, since the damage is reported when the save
    // is loaded.
    engine::LogCapture log;
    engine::Scene scene;
    EXPECT_EQ(Store().GetRawData(), "{}");
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(SavePath().string()), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("damaged"), std::string::npos) << log.Errors()[0];

    std::vector<fs::path> kept;
    // The kept file's name ends in a part the test does not know, so the directory is searched for
    // the fixed part. Exactly one match is required.
    for (auto& e : fs::directory_iterator(Dir()))
        if (e.path().filename().string().find("VorloDB.json.corrupt-") != std::string::npos)
            kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(testsupport::ReadText(kept[0]), damaged);
    EXPECT_NE(log.Errors()[0].find(kept[0].string()), std::string::npos) << "the message says where it went";

    // The store must stay usable after the damage: a new save is written under the usual name, and
    // the copy kept aside is not touched.
    Store().SetInt("money", 1);
    EXPECT_EQ(ReadSave(), "{\n  \"money\": 1\n}");
    EXPECT_EQ(testsupport::ReadText(kept[0]), damaged);
}

// Damage means more than broken syntax. The array, the number, the text and null are all valid
// JSON but not an object at the top level, and the last case has text after a complete object.
INSTANTIATE_TEST_SUITE_P(Texts, DamagedSaveTest,
                         ::testing::Values("{\n  \"money\": \"25", "[1, 2]", "42", "\"text\"", "null",
                                           "\x01\x02garbage", "{\"a\": 1} trailing"));

TEST_F(StoreTest, ASecondDamagedFileDoesNotReplaceTheFirstKeptOne) {
    WriteSave("broken one");
    {
        // Each scene ends before the next step, so the two damaged files are met in two separate
        // runs.
        engine::Scene scene;
        (void)Store().GetRawData();
    }
    WriteSave("broken two");
    engine::LogCapture log;
    {
        engine::Scene scene;
        (void)Store().GetRawData();
    }
    // The contents are compared, not the names, and the two texts differ so that a set cannot
    // merge them. One kept file overwriting the other would leave a single entry.
    std::set<std::string> contents;
    for (auto& e : fs::directory_iterator(Dir()))
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            contents.insert(testsupport::ReadText(e.path()));
    EXPECT_EQ(contents, (std::set<std::string>{"broken one", "broken two"}));
}

// A value of the wrong kind gives the getter's default and a logged error naming the file and key.
struct WrongKindCase {
    const char* stored;  // the JSON value under "money"
    const char* getter;
};
class WrongKindTest : public StoreTest, public ::testing::WithParamInterface<WrongKindCase> {};

// The default alone does not settle every case: a stored 1 read as a bool would give true, the
// same as the default. The single logged error is what shows that the value was refused.
TEST_P(WrongKindTest, GivesTheDefaultAndLogsTheKey) {
    const auto c = GetParam();
    WriteSave(std::string("{\n  \"money\": ") + c.stored + "\n}");
    engine::Scene scene;
    engine::LogCapture log;
    const std::string getter = c.getter;
    if (getter == "GetInt")
        EXPECT_EQ(Store().GetInt("money", 7), 7);
    else if (getter == "GetFloat")
        EXPECT_EQ(Store().GetFloat("money", 7.5f), 7.5f);
    else if (getter == "GetBool")
        EXPECT_TRUE(Store().GetBool("money", true));
    else if (getter == "GetString")
        EXPECT_EQ(Store().GetString("money", "d"), "d");
    else if (getter == "GetObject<int>")
        EXPECT_EQ(Store().GetObject<int>("money", 7), 7);
    else if (getter == "GetObject<string>")
        EXPECT_EQ(Store().GetObject<std::string>("money", "d"), "d");
    else
        FAIL() << "unknown getter " << getter;
    ASSERT_EQ(log.Errors().size(), 1u) << c.stored << " via " << getter;
    const std::string e = log.Errors()[0];
    EXPECT_NE(e.find("\"money\""), std::string::npos) << e;
    EXPECT_NE(e.find(SavePath().string()), std::string::npos) << e;
}

// Some values have the right look but do not fit: 2.5 is not whole, 99999999999 exceeds a 32-bit
// int and 1e300 exceeds a float. In the fifth case the string's text is itself a quoted JSON
// string, so it holds text and not a number. For GetObject<string>, a bare abc is not JSON text. A
// null counts as a wrong value, not as an absent key.
INSTANTIATE_TEST_SUITE_P(
    Values, WrongKindTest,
    ::testing::Values(WrongKindCase{"\"abc\"", "GetInt"}, WrongKindCase{"\"abc\"", "GetObject<int>"},
                      WrongKindCase{"true", "GetInt"}, WrongKindCase{"2.5", "GetInt"},
                      WrongKindCase{"\"\\\"250\\\"\"", "GetObject<int>"},
                      WrongKindCase{"99999999999", "GetInt"}, WrongKindCase{"\"x\"", "GetFloat"},
                      WrongKindCase{"1e300", "GetFloat"}, WrongKindCase{"1", "GetBool"},
                      WrongKindCase{"{\"a\":1}", "GetString"}, WrongKindCase{"\"abc\"", "GetObject<string>"},
                      WrongKindCase{"null", "GetInt"}));

TEST_F(StoreTest, ValuesWrittenByHandWithoutTheirStringStillRead) {
    WriteSave("{\n  \"money\": 250,\n  \"tutorial\": true,\n  \"as_text\": \"250\"\n}");
    engine::Scene scene;
    engine::LogCapture log;
    EXPECT_EQ(Store().GetObject<int>("money", 0), 250);
    EXPECT_TRUE(Store().GetObject<bool>("tutorial", false));
    // GetInt also accepts a string whose text is a whole number, which is the form SetObject
    // writes for an int. "abc" has the same kind but is refused, so the text decides.
    EXPECT_EQ(Store().GetInt("as_text", 0), 250);
    EXPECT_TRUE(log.Errors().empty());
}
