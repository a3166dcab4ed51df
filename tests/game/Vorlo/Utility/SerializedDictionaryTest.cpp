/*
 * Checks a dictionary that keeps two stores in step: an ordered list of key/value rows, and a
 * lookup that reaches one row per key. The fixture loads three rows under two keys, so its tests
 * start with one row that is listed but cannot be looked up. They change the data through the
 * dictionary or directly in the list, then compare what Elements() holds with what the indexer and
 * Count() report. The last two tests build their own dictionaries, one for enum keys and one for
 * the unloaded state.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "game/Vorlo/Utility/SerializedDictionary.h"

using Vorlo::Utility::NotImplementedError;
using Vorlo::Utility::SerializedDictionary;

namespace {

enum class Sfx { Click, Start, Finish };
// Nothing here calls this directly. The dictionary needs it to print a Sfx key in its duplicate
// message and finds it through the argument's namespace, so it has to stay beside the enum.
std::string ToString(Sfx s) {
    switch (s) {
        case Sfx::Click:
            return "Click";
        case Sfx::Start:
            return "Start";
        case Sfx::Finish:
            return "Finish";
    }
    return "?";
}

// Rows A=1, B=2, A=3, as a designer might author them by mistake.
class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The capture has to exist before Load, which is where duplicates are logged. Its errors
        // are copied out because it ends with this function.
        engine::LogCapture capture;
        dict.Load({{"A", 1}, {"B", 2}, {"A", 3}});
        loadErrors = capture.Errors();
    }
    SerializedDictionary<std::string, int> dict;
    std::vector<std::string> loadErrors;
};

}  // namespace

TEST_F(DictionaryTest, DuplicateRowsAreLoggedOnceEachAndTheFirstWins) {
    EXPECT_EQ(dict["A"], 1);
    EXPECT_EQ(dict.Count(), 2u);
    EXPECT_EQ(dict.Elements().size(), 3u) << "the surplus row stays in the list";
    EXPECT_EQ(loadErrors, std::vector<std::string>{"An entry with the A key exist!"});
}

TEST_F(DictionaryTest, ReloadingRebuildsTheTableFromTheRows) {
    // The row is changed and then erased, leaving B=2 and A=3. After the rebuild A must give 3,
    // neither 1 nor 10, and with no duplicate left nothing is logged.
    dict.Elements().front()->Value = 10;
    dict.Elements().erase(dict.Elements().begin());
    engine::LogCapture capture;
    dict.OnAfterDeserialize();
    EXPECT_EQ(dict["A"], 3) << "with the first A gone, the other becomes reachable";
    EXPECT_TRUE(capture.Errors().empty());
}

TEST_F(DictionaryTest, SettingThroughTheIndexerChangesTheRowInTheList) {
    dict["B"] = 20;
    EXPECT_EQ(dict.Elements()[1]->Value, 20);
    // Unlike std::map, assigning to an absent key throws and inserts nothing, which the two counts
    // below confirm.
    EXPECT_THROW(dict["Z"] = 5, std::out_of_range);
    EXPECT_EQ(dict.Count(), 2u);
    EXPECT_EQ(dict.Elements().size(), 3u);
    const auto& constDict = dict;
    EXPECT_THROW((void)constDict["Z"], std::out_of_range);
}

TEST_F(DictionaryTest, AddAppendsOrFailsWithoutChangingAnything) {
    dict.Add("C", 4);
    EXPECT_EQ(dict.Elements().back()->Key, "C");
    EXPECT_EQ(dict["C"], 4);
    EXPECT_THROW(dict.Add("A", 9), std::invalid_argument);
    EXPECT_EQ(dict.Count(), 3u);
    EXPECT_EQ(dict.Elements().size(), 4u);
    EXPECT_EQ(dict["A"], 1);
}

TEST_F(DictionaryTest, RemoveTakesTheTablesRowOutOfTheList) {
    EXPECT_FALSE(dict.Remove("Z"));
    EXPECT_EQ(dict.Elements().size(), 3u);
    // Copied before the removal so that the row can be searched for by identity; the A=3 row has
    // the same key.
    auto firstA = dict.Elements()[0];
    EXPECT_TRUE(dict.Remove("A"));
    EXPECT_FALSE(dict.ContainsKey("A"));
    ASSERT_EQ(dict.Elements().size(), 2u);
    EXPECT_TRUE(std::find(dict.Elements().begin(), dict.Elements().end(), firstA) == dict.Elements().end());
    EXPECT_EQ(dict.Elements()[1]->Value, 3) << "the unreachable duplicate is not the one removed";
}

TEST_F(DictionaryTest, ValuesIsASnapshotAndKeysIsLive) {
    auto values = dict.Values();
    auto keys = dict.Keys();
    dict["A"] = 100;
    dict.Add("C", 4);
    // The order of the values is not part of the promise, so they are sorted first. The 100 and
    // the 4 came after the copy and must not show up.
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<int>{1, 2}));
    size_t liveKeys = 0;
    for ([[maybe_unused]] const auto& key : keys) ++liveKeys;
    EXPECT_EQ(liveKeys, 3u);
}

TEST_F(DictionaryTest, ClearEmptiesBoth) {
    dict.Clear();
    EXPECT_EQ(dict.Count(), 0u);
    EXPECT_TRUE(dict.Elements().empty());
}

TEST_F(DictionaryTest, PairMembersAndEnumerationAreNotImplemented) {
    int out = 0;
    std::pair<std::string, int> arr[2];
    EXPECT_THROW((void)dict.IsReadOnly(), NotImplementedError);
    // The explicit pair picks the pair overload, not the two-argument Add that works.
    EXPECT_THROW(dict.Add(std::pair<const std::string, int>{"D", 1}), NotImplementedError);
    EXPECT_THROW((void)dict.Contains({"A", 1}), NotImplementedError);
    EXPECT_THROW(dict.CopyTo(arr, 0), NotImplementedError);
    EXPECT_THROW((void)dict.Remove(std::pair<const std::string, int>{"A", 1}), NotImplementedError);
    EXPECT_THROW((void)dict.TryGetValue("A", out), NotImplementedError);
    EXPECT_THROW(
        {
            for (auto& entry : dict) (void)entry;
        },
        NotImplementedError);
    EXPECT_EQ(dict.Count(), 2u) << "a failed member changes nothing";
}

TEST(DictionaryKeys, EnumKeysAreNamedInTheDuplicateMessage) {
    SerializedDictionary<Sfx, std::string> clips;
    engine::LogCapture capture;
    // Only Finish occurs twice, so exactly one message is expected.
    clips.Load({{Sfx::Click, "click.wav"}, {Sfx::Finish, "finish.wav"}, {Sfx::Finish, "other.wav"}});
    EXPECT_EQ(capture.Errors(), std::vector<std::string>{"An entry with the Finish key exist!"});
    EXPECT_EQ(clips[Sfx::Finish], "finish.wav");
}

TEST(DictionaryKeys, IsEmptyBeforeItIsLoaded) {
    SerializedDictionary<int, int> d;
    EXPECT_EQ(d.Count(), 0u);
    EXPECT_THROW((void)d[1], std::out_of_range);
}
