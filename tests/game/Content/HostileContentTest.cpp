// Content that an author gets badly wrong, or that is not content at all: every case ends the load with
// one error naming the file, the field and the fault, never a crash, a hang or a huge race.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <functional>

#include "game/Content/ContentLoader.h"
#include "game/SaveDirFixture.h"

using namespace Content;
namespace fs = std::filesystem;

namespace {

fs::path Shipped() {
    return testsupport::SourceDir() / "content";
}

const std::string kTrack = "tracks/saltmarsh.json";

// The shipped content copied to a temporary directory; `spoil` then changes it.
struct HostileCase {
    const char* name;
    std::string file;
    std::function<void(const fs::path& dir)> spoil;
    std::string field;
    std::string fault;  // a part of the fault
};

Json ReadJson(const fs::path& p) {
    return Json::parse(testsupport::ReadText(p));
}

// Edits one track file's document.
std::function<void(const fs::path&)> EditTrack(std::function<void(Json&)> edit) {
    return [edit](const fs::path& dir) {
        Json j = ReadJson(dir / kTrack);
        edit(j);
        testsupport::WriteText(dir / kTrack, j.dump(2));
    };
}

// Replaces the first number after `key` in `file` by `text`, as an author would type it.
std::function<void(const fs::path&)> TypeNumber(std::string file, std::string key, std::string text) {
    return [=](const fs::path& dir) {
        std::string s = testsupport::ReadText(dir / file);
        const std::size_t at = s.find("\"" + key + "\": ");
        ASSERT_NE(at, std::string::npos) << key;
        const std::size_t from = at + key.size() + 4;
        const std::size_t to = s.find_first_of(",\n}", from);
        s.replace(from, to - from, text);
        testsupport::WriteText(dir / file, s);
    };
}

// The centre line replaced by points around a figure of eight whose lobes differ in size (so that it
// still encloses an area), turning gently everywhere: only the crossing is wrong with it.
void FigureOfEight(Json& j) {
    Json line = Json::array();
    const int n = 47;
    for (int i = 0; i < n; ++i) {
        const double t = 2.0 * M_PI * (i + 0.5) / n;
        const double lobe = t < M_PI ? 1.0 : 0.6;
        line.push_back({{"position", {200.0 * std::sin(t) * lobe, 0.0, 150.0 * std::sin(2.0 * t) * lobe}},
                        {"size", 12.0}});
    }
    j["centreLine"] = line;
}

void OnOneLine(Json& j) {
    Json& line = j["centreLine"];
    for (std::size_t i = 0; i < line.size(); ++i) line[i]["position"] = {20.0 * double(i), 0.0, 0.0};
}

// Point 6 drawn back close to point 4: the road turns round at point 5.
void Spike(Json& j) {
    Json& line = j["centreLine"];
    const double ax = line[4]["position"][0], az = line[4]["position"][2];
    const double bx = line[5]["position"][0], bz = line[5]["position"][2];
    line[6]["position"] = {ax + 0.3 * (bx - ax) + 0.2, 0.0, az + 0.3 * (bz - az)};
}

const HostileCase kCases[] = {
    // Numbers past what can be read.
    {"NumberPastADouble", "cars.json", TypeNumber("cars.json", "topSpeed", "1e400"), "cars[0].topSpeed",
     "too large"},
    {"NegativeNumberPastADouble", "tyres.json", TypeNumber("tyres.json", "burnoutDistance", "-1e400"),
     "tyres[0].burnoutDistance", "too large"},
    {"NumberPastAFloat", "cars.json", TypeNumber("cars.json", "topSpeed", "1e300"), "cars[0].topSpeed",
     "finite"},
    {"CountPastAnInteger", "races.json", TypeNumber("races.json", "lapCount", "99999999999999999999999"),
     "races[0].lapCount", ""},
    // Files that are not content.
    {"NestedDeeply", "cars.json",
     [](const fs::path& dir) {
         testsupport::WriteText(dir / "cars.json",
                                "{\"cars\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
     },
     [] {
         std::string path = "cars";
         for (int i = 0; i < 64; ++i) path += "[0]";  // the object, then lists: the 65th level is refused
         return path;
     }(),
     "nested deeper than 64"},
    {"APipe", "drivers.json",
     [](const fs::path& dir) {
         fs::remove(dir / "drivers.json");
         ASSERT_EQ(::mkfifo((dir / "drivers.json").c_str(), 0644), 0);
     },
     "", "not a regular file"},
    {"ALinkToDevZero", "races.json",
     [](const fs::path& dir) {
         fs::remove(dir / "races.json");
         fs::create_symlink("/dev/zero", dir / "races.json");
     },
     "", "not a regular file"},
    {"ATrackThatIsALinkToDevZero", "tracks/zero.json",
     [](const fs::path& dir) { fs::create_symlink("/dev/zero", dir / "tracks" / "zero.json"); }, "",
     "not a regular file"},
    {"AHugeFile", "cars.json",
     [](const fs::path& dir) {
         testsupport::WriteText(dir / "cars.json", "{}" + std::string(17 << 20, ' '));
     },
     "", "larger than 16 MB"},
    // Track geometry.
    {"FarPoint", kTrack, EditTrack([](Json& j) { j["centreLine"][3]["position"][0] = 1e6; }),
     "centreLine[3].position[0]", "beyond the track's extent"},
    {"JustPastTheExtent", kTrack, EditTrack([](Json& j) { j["pitLane"][1]["position"][2] = -5001.0; }),
     "pitLane[1].position[2]", "within 5000 units"},
    {"FarBarrier", kTrack, EditTrack([](Json& j) { j["barriers"]["runs"][0]["points"][1][2] = -6000.0; }),
     "barriers.runs[0].points[1][2]", "beyond the track's extent"},
    {"FarGridSlot", kTrack, EditTrack([](Json& j) { j["grid"][2]["position"][1] = 1e5; }),
     "grid[2].position[1]", "beyond the track's extent"},
    {"FarTrigger", kTrack, EditTrack([](Json& j) { j["pitEntry"]["size"][0] = 1e7; }), "pitEntry.size[0]",
     "0 .. 5000"},
    {"RoadTooWide", kTrack, EditTrack([](Json& j) { j["centreLine"][2]["size"] = 500.0; }),
     "centreLine[2].size", "0 .. 100"},
    {"AllOnOneLine", kTrack, EditTrack(OnOneLine), "centreLine", "encloses almost no area"},
    {"DoublesBack", kTrack, EditTrack(Spike), "centreLine[5].position", "back on itself"},
    {"CrossesItself", kTrack, EditTrack(FigureOfEight), "centreLine[46].position", "must not cross itself"},
};

class HostileContentTest : public ::testing::TestWithParam<HostileCase> {};

}  // namespace

TEST_P(HostileContentTest, StopsTheLoadNamingFileFieldAndFault) {
    const HostileCase& c = GetParam();
    testsupport::TempDir tmp;
    fs::copy(Shipped(), tmp.path(), fs::copy_options::recursive);
    c.spoil(tmp.path());
    try {
        ContentLoader::LoadFrom(tmp.path());
        FAIL() << "the load succeeded";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.File(), c.file) << e.what();
        EXPECT_EQ(e.Field(), c.field) << e.what();
        EXPECT_NE(e.Fault().find(c.fault), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileContentTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The checks hold no sane circuit back: the shipped ones and those the track tool writes today load.
TEST(TrackShape, TheShippedAndTheToolsCircuitsPass) {
    testsupport::TempDir tmp;
    fs::copy(Shipped(), tmp.path(), fs::copy_options::recursive);
    const fs::path tool = testsupport::SourceDir() / "tools" / "make_tracks.py";
    const std::string command =
        "python3 '" + tool.string() + "' --out '" + (tmp.path() / "tracks").string() + "' > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "python3 could not run the track tool";
    const CatalogRef c = ContentLoader::LoadFrom(tmp.path());
    EXPECT_GE(c->Tracks().size(), 2u);
}
