// What a player meets at the edges of the save: a damaged or hostile file in its place, a write that
// fails, a second copy of the game at once. Nothing may stop the game, and progress may be lost no
// further back than the last write that succeeded.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/SaveDirFixture.h"
#include "game/Vorlo/Data/FileDataSource.h"
#include "game/Vorlo/Data/JsonValue.h"
#include "game/Vorlo/Data/SavableProperty.h"
#include "game/Vorlo/Data/SaveLock.h"
#include "game/Vorlo/Data/VorloDataManager.h"
#include "game/Vorlo/Utility/Utils.h"

using namespace Vorlo::Data;
namespace fs = std::filesystem;

namespace {

class SaveRecoveryTest : public testsupport::SaveDirTest {
protected:
    VorloDataManager& Store() { return VorloDataManager::Instance(); }
    fs::path LastGood() const { return SavePath().string() + ".bak"; }
    // The files kept aside as damaged.
    std::vector<fs::path> KeptAside() const {
        std::vector<fs::path> kept;
        for (auto& e : fs::directory_iterator(Dir()))
            if (e.path().filename().string().find("VorloDB.json.corrupt-") != std::string::npos)
                kept.push_back(e.path());
        return kept;
    }
    // A game that saved 250 money and then stopped.
    void PlayAndQuit() {
        engine::Scene scene;
        SavableInt money("money", 0);
        money.SetValue(250);
    }
};

std::string Nested(int depth) {
    return "{\"money\": " + std::string(size_t(depth), '[') + std::string(size_t(depth), ']') + "}";
}

// What stands in the save's place. `make` puts it there.
struct HostileSave {
    const char* name;
    std::function<void(const fs::path& save)> make;
    bool keptAside;  // moved out of the way as damage
};

const HostileSave kHostileSaves[] = {
    {"an empty file", [](const fs::path& p) { testsupport::WriteText(p, ""); }, true},
    {"a byte-order mark alone", [](const fs::path& p) { testsupport::WriteText(p, "\xEF\xBB\xBF"); }, true},
    {"half a save", [](const fs::path& p) { testsupport::WriteText(p, "{\n  \"money\": \"25"); }, true},
    {"a list", [](const fs::path& p) { testsupport::WriteText(p, "[1, 2]"); }, true},
    {"100,000 levels deep in 200 KB", [](const fs::path& p) { testsupport::WriteText(p, Nested(100000)); },
     true},
    {"65 levels deep", [](const fs::path& p) { testsupport::WriteText(p, Nested(64)); }, true},
    {"2 MB of spaces around an object",
     [](const fs::path& p) { testsupport::WriteText(p, "{}" + std::string(2 << 20, ' ')); }, true},
    {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, true},
    {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, true},
    {"a link to nothing", [](const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); }, true},
    {"a directory", [](const fs::path& p) { fs::create_directory(p); }, true},
};

class HostileSaveTest : public SaveRecoveryTest, public ::testing::WithParamInterface<HostileSave> {};

}  // namespace

// Whatever stands in the save's place, the game starts: from the last good copy when there is one,
// and the damaged entry is kept aside for a person to look at.
TEST_P(HostileSaveTest, TheGameStartsFromTheLastGoodCopy) {
    const HostileSave& c = GetParam();
    PlayAndQuit();
    ASSERT_TRUE(fs::exists(LastGood()));
    fs::remove(SavePath());
    c.make(SavePath());

    engine::LogCapture log;
    engine::Scene scene;
    SavableInt money("money", 0);
    EXPECT_EQ(money.Value(), 250) << c.name;
    EXPECT_EQ(Store().Notice().Value(), VorloDataManager::kRestoredNotice) << c.name;
    ASSERT_EQ(log.Errors().size(), 1u) << c.name;
    EXPECT_NE(log.Errors()[0].find("damaged"), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("last good copy"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(KeptAside().size(), c.keptAside ? 1u : 0u) << c.name;
    if (c.keptAside) {
        EXPECT_EQ(Json::parse(ReadSave())["money"], "250") << "the restored progress is saved again";
    }
}

TEST_P(HostileSaveTest, WithoutACopyTheGameStartsAfreshAndSaysSo) {
    const HostileSave& c = GetParam();
    c.make(SavePath());
    engine::LogCapture log;
    engine::Scene scene;
    SavableInt money("money", 7);
    EXPECT_EQ(money.Value(), 7) << c.name;
    EXPECT_EQ(Store().Notice().Value(), VorloDataManager::kLostNotice) << c.name;
    EXPECT_EQ(KeptAside().size(), c.keptAside ? 1u : 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(InThePlaceOfTheSave, HostileSaveTest, ::testing::ValuesIn(kHostileSaves),
                         [](const auto& info) {
                             std::string n;
                             for (char ch : std::string(info.param.name))
                                 if (std::isalnum((unsigned char)ch)) n += ch;
                             return n;
                         });

TEST_F(SaveRecoveryTest, SixtyFourLevelsDeepIsStillASave) {
    WriteSave("{\"money\": \"1\", \"deep\": " + std::string(63, '[') + std::string(63, ']') + "}");
    engine::LogCapture log;
    engine::Scene scene;
    EXPECT_EQ(Store().GetObject<int>("money", 0), 1);
    EXPECT_TRUE(log.Errors().empty());
    EXPECT_EQ(Store().Notice().Value(), "");
}

TEST_F(SaveRecoveryTest, ADeeplyNestedValueInsideASavableGivesItsDefault) {
    WriteSave("{\"money\": \"" + std::string(100000, '[') + "\"}");
    engine::LogCapture log;
    engine::Scene scene;
    EXPECT_EQ(Store().GetObject<int>("money", 5), 5);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("deeper than 64"), std::string::npos) << log.Errors()[0];
}

TEST_F(SaveRecoveryTest, TheLastGoodCopyFollowsEveryWrite) {
    engine::Scene scene;
    SavableInt money("money", 0);
    for (int v : {10, 20, 30}) {
        money.SetValue(v);
        EXPECT_EQ(testsupport::ReadText(LastGood()), ReadSave());
    }
    EXPECT_EQ(Json::parse(testsupport::ReadText(LastGood()))["money"], "30");
}

TEST_F(SaveRecoveryTest, AMissingSaveBesideACopyIsRestoredFromIt) {
    PlayAndQuit();
    fs::remove(SavePath());
    engine::Scene scene;
    SavableInt money("money", 0);
    EXPECT_EQ(money.Value(), 250);
    EXPECT_EQ(Store().Notice().Value(), VorloDataManager::kRestoredNotice);
}

TEST_F(SaveRecoveryTest, DeletingTheSaveDeletesItsCopyToo) {
    PlayAndQuit();
    engine::Scene scene;
    Store().DeleteSave();
    EXPECT_FALSE(SaveExists());
    EXPECT_FALSE(fs::exists(LastGood()));
    engine::Scene restarted;
    EXPECT_EQ(VorloDataManager::Instance().GetObject<int>("money", 0), 0);
    EXPECT_EQ(VorloDataManager::Instance().Notice().Value(), "") << "a deleted save is a first start";
}

TEST_F(SaveRecoveryTest, AFirstStartTellsThePlayerNothing) {
    engine::Scene scene;
    SavableInt money("money", 0);
    EXPECT_EQ(Store().Notice().Value(), "");
}

TEST_F(SaveRecoveryTest, AFailedWriteIsToldOnceAndTheNoticeGoesWhenDismissed) {
    engine::Scene scene;
    SavableInt money("money", 0);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    tiny.rlim_cur = 4;
    setrlimit(RLIMIT_FSIZE, &tiny);
    money.SetValue(1);
    money.SetValue(2);
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Store().Notice().Value(), VorloDataManager::kNotSavedNotice);
    Store().DismissNotice();
    money.SetValue(3);
    EXPECT_EQ(Store().Notice().Value(), "");
    EXPECT_EQ(Json::parse(ReadSave())["money"], "3");
}

// Two copies of the game at once: the first holds the save, the second writes nothing and says so.
TEST_F(SaveRecoveryTest, ASecondCopyOfTheGameWritesNothingAndSaysTheGameIsOpen) {
    PlayAndQuit();
    const std::string save = SavePath().string();
    auto first = SaveLock::Take(save);
    ASSERT_TRUE(first->Held());
    {
        // A second lock on the same file, as a second process would ask for it.
        auto second = SaveLock::Take(save);
        EXPECT_FALSE(second->Held());
        WriteSave("not json");  // damage seen by the second copy is the first copy's to keep
        engine::Scene scene;
        SavableInt money("money", 0);
        EXPECT_EQ(money.Value(), 250) << "it still starts from the last good copy";
        money.SetValue(999);
        EXPECT_FALSE(Store().Writable());
        EXPECT_NE(Store().Notice().Value().find(VorloDataManager::kAlreadyOpenNotice), std::string::npos);
        Store().DeleteSave();
        EXPECT_EQ(ReadSave(), "not json");
        EXPECT_TRUE(KeptAside().empty());
        EXPECT_EQ(Json::parse(testsupport::ReadText(LastGood()))["money"], "250");
    }
    first.reset();
    auto again = SaveLock::Take(save);
    EXPECT_TRUE(again->Held()) << "the lock is free once its holder is gone";
}

TEST_F(SaveRecoveryTest, TheLockRemovesTemporaryFilesLeftByKilledWrites) {
    const std::string save = SavePath().string();
    testsupport::WriteText(save + ".tmp-123-4", "{");
    testsupport::WriteText(save + ".bak.tmp-123-5", "{");
    testsupport::WriteText(Dir() / "other.json.tmp-1-1", "{");
    auto lock = SaveLock::Take(save);
    EXPECT_FALSE(fs::exists(save + ".tmp-123-4"));
    EXPECT_FALSE(fs::exists(save + ".bak.tmp-123-5"));
    EXPECT_TRUE(fs::exists(Dir() / "other.json.tmp-1-1"));
}

// Two writers at once, each through its own temporary files: a reader never sees an empty or cut
// short save, only one writer's whole text or the other's.
TEST_F(SaveRecoveryTest, TwoWritersAtOnceNeverLeaveACutSave) {
    auto document = [](char fill) {
        Json j = Json::object();
        for (int i = 0; i < 50; ++i) j["key_" + std::to_string(i)] = std::string(30, fill);
        return DumpIndented(j);
    };
    const std::string a = document('a'), b = document('b');
    WriteSave(a);
    std::vector<pid_t> writers;
    for (const std::string* text : {&a, &b}) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileDataSource source("VorloDB.json");
            for (int i = 0; i < 300; ++i) source.Write(*text);
            _exit(0);
        }
        writers.push_back(child);
    }
    int torn = 0, reads = 0;
    for (bool running = true; running;) {
        const std::string seen = ReadSave();
        ++reads;
        if (seen != a && seen != b) ++torn;
        running = false;
        for (pid_t w : writers)
            if (waitpid(w, nullptr, WNOHANG) == 0) running = true;
    }
    for (pid_t w : writers) waitpid(w, nullptr, 0);
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
}

// Money and the level counter that would pass the integer range stay at its end.
TEST(SaturatingAdd, StaysInsideTheIntegerRange) {
    struct Case {
        int a, b, sum;
    };
    for (const Case& c :
         {Case{250, 100, 350}, Case{INT_MAX - 50, 100, INT_MAX}, Case{INT_MAX, 100, INT_MAX},
          Case{INT_MAX, 1, INT_MAX}, Case{INT_MIN + 5, -100, INT_MIN}, Case{INT_MAX, -100, INT_MAX - 100}})
        EXPECT_EQ(Vorlo::Utility::Utils::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}
