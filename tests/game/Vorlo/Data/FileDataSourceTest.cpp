/*
 * Checks that a save on disk stays whole whatever happens to a write: it holds the old text until
 * the new text is complete. The failures are real ones, made with the process's file-size limit.
 * With the over-limit signal at its default a forked child dies in its write; with the signal
 * ignored the write returns an error in this process. Some tests drive the file source alone,
 * others go through the store above it to see what a game would load.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/SaveDirFixture.h"
#include "game/Vorlo/Data/FileDataSource.h"
#include "game/Vorlo/Data/JsonValue.h"
#include "game/Vorlo/Data/VorloDataManager.h"

using namespace Vorlo::Data;
namespace fs = std::filesystem;

namespace {

class FileSourceTest : public testsupport::SaveDirTest {
protected:
    // A document far larger than `limit` bytes, so that a write is cut in its middle.
    static std::string BigDocument() {
        Json j = Json::object();
        // The values alone come to 2000 x 40 = 80,000 bytes, nearly twenty times kLimit.
        for (int i = 0; i < 2000; ++i) j["key_" + std::to_string(i)] = std::string(40, char('a' + i % 26));
        return DumpIndented(j);
    }
    static constexpr rlim_t kLimit = 4096;  // bytes any one file may grow to while the limit is on
};

// Keeps the file-size limit on for its lifetime, with the over-limit signal ignored, so writes past it
// fail with EFBIG the way a full disk fails them.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        // The signal is ignored before the limit comes on, since its default action would end the
        // whole test run.
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit r = old_;
        // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
        // limit, but could not raise a lowered hard limit.
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() {
        // The reverse order of the constructor: the limit is lifted first, so it is never on while
        // the old handler is back.
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

}  // namespace

TEST_F(FileSourceTest, ReadsWhatItWroteAndNothingWhenThereIsNoFile) {
    FileDataSource source("VorloDB.json");
    EXPECT_EQ(source.FilePath(), SavePath().string());
    EXPECT_EQ(source.Read(), "");
    EXPECT_TRUE(source.Write("{\n  \"a\": 1\n}"));
    EXPECT_EQ(source.Read(), "{\n  \"a\": 1\n}");
    EXPECT_FALSE(fs::exists(SavePath().string() + ".tmp"));
    source.Clear();
    EXPECT_FALSE(SaveExists());
    EXPECT_EQ(source.Read(), "");
}

TEST_F(FileSourceTest, AWriterKilledInTheMiddleLeavesThePreviousSaveReadable) {
    // Each value is kept as JSON text inside a string, so the number 250 stands in the file in
    // quotes.
    const std::string previous = "{\n  \"money\": \"250\"\n}";
    WriteSave(previous);
    const std::string big = BigDocument();
    ASSERT_GT(big.size(), 10 * kLimit);

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The signal for a file grown past the limit kills the writer in the middle of its write.
        signal(SIGXFSZ, SIG_DFL);
        // Both limits can be lowered here, as they bind only the child, which never needs them
        // back.
        rlimit r{kLimit, kLimit};
        setrlimit(RLIMIT_FSIZE, &r);
        FileDataSource source("VorloDB.json");
        source.Write(big);
        // _exit skips the exit handlers and output buffers copied from the parent, so a child that
        // outlived its write would not go on as a second test runner.
        _exit(0);  // not reached when the signal does its work
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was meant to die in its write";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);

    EXPECT_EQ(ReadSave(), previous);
    engine::Scene scene;
    EXPECT_EQ(VorloDataManager::Instance().GetObject<int>("money", 0), 250);
    // The half-written temporary file is not mistaken for a save, and the next write replaces it.
    VorloDataManager::Instance().SetObject("money", 300);
    EXPECT_EQ(Json::parse(ReadSave())["money"], "300");
    EXPECT_FALSE(fs::exists(SavePath().string() + ".tmp"));
}

TEST_F(FileSourceTest, AWriteThatFailsHalfwayKeepsThePreviousSaveAndSaysSo) {
    const std::string previous = "{\n  \"money\": \"250\"\n}";
    WriteSave(previous);
    FileDataSource source("VorloDB.json");
    engine::LogCapture log;
    bool ok = true;
    {
        // The limit covers every regular file this process writes, even test output sent to a
        // file, so the checks wait until the block has ended.
        FileSizeLimit full(kLimit);
        ok = source.Write(BigDocument());
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(ReadSave(), previous);
    EXPECT_FALSE(fs::exists(SavePath().string() + ".tmp")) << "the cut temporary file is removed";
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(SavePath().string()), std::string::npos) << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("previous save is unchanged"), std::string::npos) << log.Errors()[0];
}

TEST_F(FileSourceTest, TheStoreKeepsItsDocumentWhenAWriteFailsAndWritesItWholeNextTime) {
    engine::Scene scene;
    auto& store = VorloDataManager::Instance();
    store.SetObject("money", 1);
    engine::LogCapture log;
    {
        // The document with money at 2 takes 18 bytes, two more than this limit, so the write
        // cannot finish.
        FileSizeLimit full(16);
        store.SetObject("money", 2);
    }
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(Json::parse(ReadSave())["money"], "1");
    EXPECT_EQ(store.GetObject<int>("money", 0), 2);
    // Setting another key writes the whole document, which carries along the 2 that only memory
    // held until now.
    store.SetObject("level", 4);
    auto saved = Json::parse(ReadSave());
    EXPECT_EQ(saved["money"], "2");
    EXPECT_EQ(saved["level"], "4");
}

TEST_F(FileSourceTest, KeepAsideNamesTheCopyAfterTheFile) {
    WriteSave("junk");
    FileDataSource source("VorloDB.json");
    std::string kept = source.KeepAside();
    ASSERT_FALSE(kept.empty());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // what follows the prefix is left open.
    EXPECT_EQ(kept.rfind(SavePath().string() + ".corrupt-", 0), 0u) << kept;
    EXPECT_FALSE(SaveExists());
    EXPECT_EQ(testsupport::ReadText(kept), "junk");
}

TEST_F(FileSourceTest, AMissingParentDirectoryIsMade) {
    const std::string nested = (Dir() / "a" / "b" / "data").string();
    engine::Application::SetPersistentDataPath(nested);
    FileDataSource source("VorloDB.json");
    EXPECT_TRUE(source.Write("{}"));
    // A colon joins the data path and the file name, so "data" begins the file's name and the
    // directories to be made are a and b.
    EXPECT_EQ(testsupport::ReadText(nested + ":VorloDB.json"), "{}");
}

TEST_F(FileSourceTest, ThePlatformHearsOfEveryWriteAndDelete) {
    int changes = 0;
    FileDataSource::SetAfterChange([&] { ++changes; });
    FileDataSource source("VorloDB.json");
    source.Write("{}");
    source.Clear();
    {
        FileSizeLimit full(1);
        source.Write("{\n  \"a\": 1\n}");
    }
    // The hook is static and captures a local by reference, so it has to be taken off before the
    // test returns.
    FileDataSource::SetAfterChange(nullptr);
    EXPECT_EQ(changes, 2) << "a failed write changes nothing on disk";
}
