/*
 * Exercises ContentLoader in three ways: the shipped files must form a complete, balanced catalog;
 * one spoiled file must stop the load with an error naming file, field and fault; and the content
 * directory must be found in a set order of places. The failing loads work on a temporary copy, so
 * the shipped files stay untouched. The last tests change process-wide state, namely the
 * environment and the shared catalog, and restore or clear it before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "game/Content/ContentLoader.h"
#include "game/SaveDirFixture.h"

using namespace Content;
namespace fs = std::filesystem;

namespace {

fs::path ShippedContent() { return testsupport::SourceDir() / "content"; }

// A copy of the shipped content in a temporary directory, to spoil one file at a time.
class ContentCopy {
public:
    // The member `tmp_` is constructed before this body runs, so dir() is already valid here.
    ContentCopy() { fs::copy(ShippedContent(), dir(), fs::copy_options::recursive); }
    const fs::path& dir() const { return tmp_.path(); }

    Json Read(const std::string& file) const { return Json::parse(testsupport::ReadText(dir() / file)); }
    void Write(const std::string& file, const Json& j) const { testsupport::WriteText(dir() / file, j.dump(2)); }
    // Reads, changes and rewrites one file. `file` is relative to the copy's root, as in the
    // loader's own error reports.
    void Edit(const std::string& file, const std::function<void(Json&)>& edit) const {
        Json j = Read(file);
        edit(j);
        Write(file, j);
    }

private:
    testsupport::TempDir tmp_;
};

// The error a load of `dir` throws; fails the test when it throws none.
ContentError LoadError(const fs::path& dir) {
    // Only ContentError counts as a proper refusal. An exception of another type passes through
    // and fails the test that called this.
    try {
        ContentLoader::LoadFrom(dir);
    } catch (const ContentError& e) {
        return e;
    }
    // ADD_FAILURE records the failure without returning, which a function with a return value
    // needs; the fatal FAIL would not compile here. The blank error then lets the caller finish
    // its checks.
    ADD_FAILURE() << "the load succeeded";
    return ContentError("", "", "");
}

}  // namespace

// ---- the shipped content -------------------------------------------------------------------------

TEST(ShippedContent, LoadsAndHoldsTheWholeField) {
    const CatalogRef c = ContentLoader::LoadFrom(ShippedContent());

    // The size assertions are fatal because the lines after them index into the lists.
    ASSERT_EQ(c->Tyres().size(), 3u);
    EXPECT_EQ(c->Tyres()[0]->Name, "soft");
    EXPECT_EQ(c->Tyres()[1]->Name, "medium");
    EXPECT_EQ(c->Tyres()[2]->Name, "hard");
    ASSERT_EQ(c->Cars().size(), 10u);
    ASSERT_EQ(c->Drivers().size(), 10u);
    EXPECT_TRUE(c->Cars()[0]->IsPlayer);
    EXPECT_TRUE(c->Drivers()[0]->IsPlayer);
    ASSERT_GE(c->Tracks().size(), 2u);

    // The tutorial and one race per track, each race's field within what its track can hold.
    ASSERT_NE(c->Tutorial(), nullptr);
    for (const TrackRef& t : c->Tracks()) {
        // Held in one local so that begin and end come from the same container.
        const auto& races = c->GarageRaces();
        EXPECT_TRUE(std::any_of(races.begin(), races.end(), [&](const auto& r) { return r->Track == t->Name; }))
            << "no race on " << t->Name;
    }
    for (const auto& r : c->Races()) {
        const TrackRef t = c->TrackOf(*r);
        ASSERT_NE(t, nullptr) << r->Name;
        // A prize table may be longer than the field but not shorter, so that each finishing place
        // has an entry.
        EXPECT_GE(r->PrizeTable.size(), std::size_t(r->CarCount)) << r->Name;
        EXPECT_LE(std::size_t(r->CarCount), t->Grid.size()) << r->Name;
        EXPECT_NE(r->StartTyre, nullptr);
        EXPECT_FALSE(r->OpponentTyres.empty());
    }
    // At least one race is open on a fresh save, so the garage always offers something to drive.
    const auto garage = c->GarageRaces();
    EXPECT_TRUE(std::any_of(garage.begin(), garage.end(), [](const auto& r) { return r->DefaultUnlocked; }));
}

TEST(ShippedContent, SoftIsFastestAndWearsOutFirst) {
    const CatalogRef c = ContentLoader::LoadFrom(ShippedContent());
    const auto& t = c->Tyres();
    // Compares neighbours, relying on the order soft, medium, hard. Writing the bound as i + 1 <
    // size avoids the wrap-around that size - 1 would give for an empty list.
    for (std::size_t i = 0; i + 1 < t.size(); ++i) {
        const auto& softer = *t[i];
        const auto& harder = *t[i + 1];
        EXPECT_LT(softer.BurnoutDistance, harder.BurnoutDistance) << softer.Name;
        // The modifier curves are read at 1 for a new tyre and at 0 for a fully worn one.
        EXPECT_GT(softer.TopSpeedModifier.Evaluate(1.0f), harder.TopSpeedModifier.Evaluate(1.0f)) << softer.Name;
        EXPECT_GT(softer.AccModifier.Evaluate(1.0f), harder.AccModifier.Evaluate(1.0f)) << softer.Name;
        EXPECT_LT(softer.BrakeDistanceModifier.Evaluate(1.0f), harder.BrakeDistanceModifier.Evaluate(1.0f))
            << softer.Name << " brakes later when new";
        EXPECT_NE(softer.Color, harder.Color);
        EXPECT_NE(softer.Alias, harder.Alias);
    }
    // Wear costs speed: a worn tyre is slower than a new one of the same compound.
    for (const auto& tyre : t) EXPECT_LT(tyre->TopSpeedModifier.Evaluate(0.0f), tyre->TopSpeedModifier.Evaluate(1.0f));
}

TEST(ShippedContent, EveryCarKeepsClearOfAnEmptyTankForLongerThanItsTyresLast) {
    // Opponents stop only for tyres, at a fifth of their life; a tank that ran dry before that would
    // strand them at minimum speed.
    const CatalogRef c = ContentLoader::LoadFrom(ShippedContent());
    // Stopping at a fifth of tyre life means 0.8 of the burnout distance has been driven. A full
    // tank counts as 100, so a car using 0.01 per unit of distance gets 10000 far and would pass
    // with a tyre that burns out at 12000, since 0.8 * 12000 = 9600.
    for (const auto& car : c->Cars())
        for (const auto& tyre : c->Tyres())
            EXPECT_GT(100.0f / car->FuelConsumptionOverDistance, 0.8f * tyre->BurnoutDistance) << car->Name;
}

TEST(ShippedContent, DriversAreDistinct) {
    const CatalogRef c = ContentLoader::LoadFrom(ShippedContent());
    const auto& d = c->Drivers();
    // Starting j at i + 1 visits each pair once and never compares a driver with itself.
    for (std::size_t i = 0; i < d.size(); ++i)
        for (std::size_t j = i + 1; j < d.size(); ++j) {
            EXPECT_NE(d[i]->Alias, d[j]->Alias);
            EXPECT_NE(d[i]->FullName, d[j]->FullName);
            EXPECT_NE(d[i]->Material.BaseColor, d[j]->Material.BaseColor);
        }
}

// ---- bad content ---------------------------------------------------------------------------------

namespace {

// One way to spoil the content and the error it must cause. `file` and `field` are compared in
// full, `fault` only as a substring.
struct BadCase {
    const char* name;
    std::string file;
    std::function<void(Json&)> edit;  // applied to the parsed file; empty for a raw replacement
    std::string raw;                  // the file's new text when `edit` is empty
    std::string field;
    std::string fault;                // a part of the fault
};

// Splits the pointer into the parent and its last part: "/cars/3/topSpeed" removes the key
// "topSpeed" from "/cars/3". The parent must be an object, since the last part is used as a key
// and not as an index.
void Erase(Json& j, const std::string& pointer) {
    const Json::json_pointer p(pointer);
    j[p.parent_pointer()].erase(p.back());
}

// Indexing by pointer creates a key that is not there yet, which is how the MisspeltField case
// adds its unknown field. The captures are copies because the edit runs long after the arguments
// are gone.
std::function<void(Json&)> Set(const std::string& pointer, Json value) {
    return [=](Json& j) { j[Json::json_pointer(pointer)] = value; };
}

std::function<void(Json&)> Remove(const std::string& pointer) {
    return [=](Json& j) { Erase(j, pointer); };
}

// Cuts a list down to its first `n` entries. The list must hold at least `n`, or the start of the
// erased range would lie beyond its end.
std::function<void(Json&)> KeepFirst(const std::string& pointer, std::size_t n) {
    return [=](Json& j) {
        Json& list = j[Json::json_pointer(pointer)];
        list.erase(list.begin() + std::ptrdiff_t(n), list.end());
    };
}

// Includes the directory, because the path is also compared with the one in the error.
const std::string kTrack = "tracks/saltmarsh.json";

class BadContentTest : public ::testing::TestWithParam<BadCase> {};

}  // namespace

TEST_P(BadContentTest, StopsTheLoadNamingFileFieldAndFault) {
    const BadCase& c = GetParam();
    ContentCopy copy;
    // A case built with nullptr has an empty `edit` and replaces the whole file by `raw`. That
    // allows text which is not valid JSON and could not be produced by editing a parsed file.
    if (c.edit)
        copy.Edit(c.file, c.edit);
    else
        testsupport::WriteText(copy.dir() / c.file, c.raw);

    const ContentError e = LoadError(copy.dir());
    EXPECT_EQ(e.File(), c.file);
    EXPECT_EQ(e.Field(), c.field);
    EXPECT_NE(e.Fault().find(c.fault), std::string::npos) << e.what();
    // The message carries all three, for the log.
    const std::string what = e.what();
    EXPECT_NE(what.find(c.file), std::string::npos);
    EXPECT_NE(what.find(c.field), std::string::npos);
}

// Edits address a value as "/cars/3/topSpeed", while errors report it as "cars[3].topSpeed"; both
// count from 0. Track files hold a single track, so their fields start without a list name. When
// two entries clash, the later one is blamed and the fault names the earlier. Several faults quote
// shipped values: ShortPrizeTable cuts the table to 5 for a race of 10 cars, and MinAboveTopSpeed
// expects the limit 29. Changing the content can therefore mean changing rows here.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContentTest,
    ::testing::Values(
        // Missing and mistyped fields.
        BadCase{"MissingField", "cars.json", Remove("/cars/3/topSpeed"), "", "cars[3].topSpeed", "missing"},
        BadCase{"TextForANumber", "cars.json", Set("/cars/3/topSpeed", "fast"), "", "cars[3].topSpeed",
                "must be a number, not a string"},
        BadCase{"MisspeltField", "cars.json", Set("/cars/2/topSpeeed", 31), "", "cars[2].topSpeeed", "unknown field"},
        BadCase{"FractionForACount", "races.json", Set("/races/1/lapCount", 2.5), "", "races[1].lapCount",
                "whole number"},
        BadCase{"NumberForAFlag", "races.json", Set("/races/0/isTutorial", 1), "", "races[0].isTutorial",
                "true or false"},
        BadCase{"BadColour", "drivers.json", Set("/drivers/1/material/color", "#12345"), "",
                "drivers[1].material.color", "colour"},
        BadCase{"ColourOutOfRange", "tyres.json", Set("/tyres/0/color", Json::array({1.0, 2.0, 0.0})), "",
                "tyres[0].color[1]", "0 .. 1"},
        // Values out of their range.
        BadCase{"NoBurnout", "tyres.json", Set("/tyres/1/burnoutDistance", -5), "", "tyres[1].burnoutDistance",
                "above 0"},
        BadCase{"BrakeDistanceOutOfRange", "cars.json", Set("/cars/0/brakeDistance", 12), "",
                "cars[0].brakeDistance", "3 .. 10"},
        BadCase{"MinAboveTopSpeed", "cars.json", Set("/cars/5/minSpeed", 40), "", "cars[5].minSpeed", "0 .. 29"},
        BadCase{"CurveKeysOutOfOrder", "tyres.json", Set("/tyres/0/topSpeedModifier/curve/1/time", -0.5), "",
                "tyres[0].topSpeedModifier.curve[1].time", "later than the key before"},
        BadCase{"EmptyCurve", "cars.json", Set("/cars/1/accCurve", Json::array()), "", "cars[1].accCurve",
                "at least 1 key"},
        // The player's car and driver.
        BadCase{"NoPlayerDriver", "drivers.json", Set("/drivers/0/isPlayer", false), "", "drivers[0].isPlayer",
                "first driver is the player's"},
        BadCase{"SecondPlayerCar", "cars.json", Set("/cars/4/isPlayer", true), "", "cars[4].isPlayer",
                "only the first car"},
        // Tracks.
        BadCase{"TrackOfThreePoints", kTrack, KeepFirst("/centreLine", 3), "", "centreLine",
                "at least 4 points, has 3"},
        BadCase{"FinishOnTheSeam", kTrack, Set("/finishPercent", 0.0), "", "finishPercent", "seam"},
        BadCase{"FinishJustBeforeTheSeam", kTrack, Set("/finishPercent", 0.995), "", "finishPercent", "seam"},
        BadCase{"PointAuthoredTwice", kTrack,
                [](Json& j) { j["centreLine"][5]["position"] = j["centreLine"][4]["position"]; }, "",
                "centreLine[5].position", "authored twice"},
        BadCase{"NoWidth", kTrack, Set("/centreLine/7/size", 0), "", "centreLine[7].size", "above 0"},
        BadCase{"PitEntryWrongTag", kTrack, Set("/pitEntry/tag", "PitBox"), "", "pitEntry.tag", "\"PitEntry\""},
        BadCase{"PitStopInTheAir", kTrack, Set("/pitBoxes/2/stop/position/1", 0.5), "",
                "pitBoxes[2].stop.position", "height 0"},
        BadCase{"StopAtTheBoxEntry", kTrack, Set("/pitBoxes/0/stopPoint", 0), "", "pitBoxes[0].stopPoint",
                "inner point"},
        // Races.
        BadCase{"ShortPrizeTable", "races.json", KeepFirst("/races/1/prizeTable", 5), "", "races[1].prizeTable",
                "has 5 entries, fewer than the race's 10 cars"},
        BadCase{"MoreCarsThanGridSlots", "races.json", Set("/races/1/carCount", 11), "", "races[1].carCount",
                "11 cars"},
        BadCase{"UnknownTrack", "races.json", Set("/races/2/track", "nowhere"), "", "races[2].track",
                "names no track"},
        BadCase{"UnknownCompound", "races.json", Set("/races/1/startTyre", "slick"), "", "races[1].startTyre",
                "names no compound"},
        BadCase{"TwoTutorials", "races.json", Set("/races/2/isTutorial", true), "", "races[2].isTutorial",
                "only one race"},
        // Two assets with one name.
        BadCase{"TwoTyresOneName", "tyres.json", Set("/tyres/2/name", "soft"), "", "tyres[2].name",
                "already the name of tyres[0]"},
        BadCase{"TwoCarsOneName", "cars.json", Set("/cars/9/name", "car_02"), "", "cars[9].name",
                "already the name of cars[1]"},
        BadCase{"TwoDriversOneName", "drivers.json", Set("/drivers/3/name", "driver_01"), "", "drivers[3].name",
                "already the name of drivers[0]"},
        BadCase{"TwoRacesOneName", "races.json", Set("/races/2/name", "Saltmarsh Sprint"), "", "races[2].name",
                "already the name of races[1]"},
        BadCase{"TwoTracksOneName", kTrack, Set("/name", "ironvale"), "", "name",
                "already the name of the track in tracks/ironvale.json"},
        // Whole files.
        BadCase{"NotJson", "cars.json", nullptr, "{ \"cars\": [ }", "", "is not valid JSON"},
        BadCase{"KeyGivenTwice", "tyres.json", nullptr, "{\"tyres\": [], \"tyres\": []}", "tyres",
                "given twice"},
        BadCase{"NotAnObject", "drivers.json", nullptr, "[1, 2]", "", "must hold one JSON object"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadContent, AMissingFileIsNamed) {
    ContentCopy copy;
    fs::remove(copy.dir() / "drivers.json");
    const ContentError e = LoadError(copy.dir());
    EXPECT_EQ(e.File(), "drivers.json");
    EXPECT_NE(e.Fault().find("missing"), std::string::npos);
}

TEST(BadContent, NoTrackFilesIsAnError) {
    ContentCopy copy;
    fs::remove_all(copy.dir() / "tracks");
    // With the whole directory gone there is no single file to blame, so the error names the
    // directory.
    EXPECT_EQ(LoadError(copy.dir()).File(), "tracks");
}

// ---- finding the directory -----------------------------------------------------------------------

namespace {

// Sets an environment variable for the test's length and restores it after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not stay valid after it.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals or a
    // constant.
    const char* name_;
    // Empty means the variable was not set at all, which differs from being set to an empty text.
    // The destructor unsets it in the first case and writes the old text back in the second.
    std::optional<std::string> old_;
};

}  // namespace

TEST(ContentDirectory, AnExplicitDirectoryWinsAndMustHoldContent) {
    ContentCopy copy;
    EXPECT_EQ(ContentLoader::FindDirectory(copy.dir()), copy.dir());

    // An explicit directory without content must be refused, not passed over in favour of the next
    // place to look.
    testsupport::TempDir empty;
    try {
        ContentLoader::FindDirectory(empty.path());
        FAIL() << "an empty directory was accepted";
    } catch (const ContentError& e) {
        EXPECT_NE(e.Fault().find("tyres.json"), std::string::npos);
    }
}

TEST(ContentDirectory, TheEnvironmentVariableComesBeforeTheBuildTree) {
    ContentCopy copy;
    // The copy lies outside the source and build trees, so getting its path back shows that the
    // variable was used.
    ScopedEnv env(ContentLoader::kDirectoryVariable, copy.dir().string());
    EXPECT_EQ(ContentLoader::FindDirectory(), copy.dir());
}

TEST(ContentDirectory, FallsBackOnTheSourceTree) {
    // Nothing set and, for a build tree outside the source tree, nothing next to the executable:
    // the source tree's content is found through UNDERCUT_SOURCE_DIR.
    ScopedEnv noContent(ContentLoader::kDirectoryVariable, "");
    // The blank content variable above has to count as not set, or the search would stop there.
    // Both guards restore their variables when the test ends.
    ScopedEnv source("UNDERCUT_SOURCE_DIR", testsupport::SourceDir().string());
    const fs::path found = ContentLoader::FindDirectory();
    // Asks whether both paths lead to the same directory, so a different spelling of the path
    // still passes.
    EXPECT_TRUE(fs::equivalent(found, ShippedContent())) << found;
}

TEST(ContentDirectory, SharedCatalogIsLoadedOnceAndCanBeReplaced) {
    // Gives the later Shared() call a known directory to load from, wherever the test is run.
    ScopedEnv env(ContentLoader::kDirectoryVariable, ShippedContent().string());
    const CatalogRef mine = ContentLoader::LoadFrom(ShippedContent());
    ContentLoader::SetShared(mine);
    EXPECT_EQ(ContentLoader::Shared(), mine);
    // Setting null drops the catalog, so the next Shared() call has to load one. The call after
    // that must return the same object and not load again.
    ContentLoader::SetShared(nullptr);
    const CatalogRef loaded = ContentLoader::Shared();
    EXPECT_NE(loaded, nullptr);
    EXPECT_EQ(ContentLoader::Shared(), loaded);
    // Leaves no catalog behind for other tests in this process.
    ContentLoader::SetShared(nullptr);
}
