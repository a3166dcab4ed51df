// A track's scenery: optional, read with the rest of the track, its faults named like any other.
#include <gtest/gtest.h>

#include <string>

#include "game/Content/ContentLoader.h"
#include "game/SaveDirFixture.h"

using Content::ContentError;
using Content::ContentLoader;

namespace {

// Reads and parses the shipped circuit afresh on each call, so a test can change or erase keys in
// its own document without touching another's.
Content::Json Saltmarsh() {
    const auto path = testsupport::SourceDir() / "content" / "tracks" / "saltmarsh.json";
    return ContentLoader::ParseDocument(testsupport::ReadText(path), "saltmarsh.json");
}

}  // namespace

TEST(Scenery, IsReadWithTheTrackAndDefaultsWhenLeftOut) {
    Content::Json doc = Saltmarsh();
    // Without this, erasing the key further down could remove nothing and the defaults would go
    // untested.
    ASSERT_TRUE(doc.contains("scenery"));
    // The 90 trees differ from the default of 160, so a reader that ignored the block would fail
    // here.
    doc["scenery"] = Content::Json::parse(
        R"({"trees": 90, "treeSeed": 5, "stands": [{"position": [10, 0, 20], "yaw": 90, "length": 30}]})");
    const Content::TrackRef t = ContentLoader::ReadTrack(doc, "saltmarsh.json");
    EXPECT_EQ(t->Scenery.Trees, 90);
    EXPECT_EQ(t->Scenery.TreeSeed, 5);
    ASSERT_EQ(t->Scenery.Stands.size(), 1u);
    EXPECT_EQ(t->Scenery.Stands[0].Place.Position, engine::Vec3(10.0f, 0.0f, 20.0f));
    EXPECT_FLOAT_EQ(t->Scenery.Stands[0].Place.Yaw, 90.0f);
    EXPECT_FLOAT_EQ(t->Scenery.Stands[0].Length, 30.0f);

    // A missing block is no fault: the tree count falls back to 160, not to zero, and the stands
    // stay empty.
    doc.erase("scenery");
    const Content::TrackRef plain = ContentLoader::ReadTrack(doc, "saltmarsh.json");
    EXPECT_EQ(plain->Scenery.Trees, 160);
    EXPECT_TRUE(plain->Scenery.Stands.empty());
}

TEST(Scenery, FaultsNameTheFieldAndWhatIsWrong) {
    struct Case {
        const char* scenery;
        const char* field;
        const char* message;
    };
    // An empty message is found in any text, so those rows check just the file and the field.
    const Case cases[] = {
        {R"({"trees": -1})", "scenery.trees", "at least 0"},
        {R"({"stands": [{"position": [0, 0, 0], "yaw": 0, "length": 0}]})", "scenery.stands[0].length",
         "above 0"},
        {R"({"stands": [{"position": [0, 0, 0], "yaw": 0}]})", "scenery.stands[0].length", ""},
        {R"({"forest": 3})", "scenery.forest", ""},
    };
    for (const Case& k : cases) {
        // A fresh document for each row keeps one row's fault out of the next.
        Content::Json doc = Saltmarsh();
        doc["scenery"] = Content::Json::parse(k.scenery);
        try {
            ContentLoader::ReadTrack(doc, "saltmarsh.json");
            // This records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << k.scenery << " was read";
        } catch (const ContentError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("saltmarsh.json"), std::string::npos) << what;
            EXPECT_NE(what.find(k.field), std::string::npos) << what;
            EXPECT_NE(what.find(k.message), std::string::npos) << what;
        }
    }
}
