// The built executable, run as a tester runs it: its exit status, its files and its messages.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include "game/SaveDirFixture.h"
#include "game/Vorlo/Data/JsonValue.h"
#include "game/Vorlo/Data/SaveLock.h"

// POSIX leaves it to the program to declare this. Passing it to the child is what lets a setenv in
// a test reach the game.
extern char** environ;

namespace {

// The environment variable wins over the path compiled in, and an empty variable counts as unset.
// With neither, the result is "", which SetUp turns into a failure.
std::string BinaryPath() {
    if (const char* env = std::getenv("UNDERCUT_BINARY"); env && *env) return env;
#ifdef UNDERCUT_BINARY
    return UNDERCUT_BINARY;
#else
    return "";
#endif
}

struct Result {
    // Stays -1 when the process could not be spawned, a value no exit status can take.
    int status = -1;
    std::string err;
};

// Runs the binary with `args` (no shell), stderr to a file in `dir`.
Result RunUndercut(const std::vector<std::string>& args, const std::filesystem::path& dir) {
    // Owns the text that argv points into, so it must not change once the pointers have been
    // taken.
    std::vector<std::string> all{BinaryPath()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);

    const std::string errPath = (dir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child as descriptor 2. O_TRUNC matters when one test runs the binary twice in
    // the same directory: the second result holds only its own messages.
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    Result r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A death by signal becomes 128 plus the signal number, as shells report it: SIGABRT (6)
        // gives 134, which cannot be mistaken for the 0, 1 or 2 that the tests expect.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read only after waitpid, when the child has finished writing.
    r.err = testsupport::ReadText(errPath);
    return r;
}

class UndercutBinary : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test tries to spawn an
        // empty or absent path.
        ASSERT_FALSE(BinaryPath().empty()) << "set UNDERCUT_BINARY to the undercut executable";
        ASSERT_TRUE(std::filesystem::exists(BinaryPath())) << BinaryPath() << " is not built";
    }
    testsupport::TempDir tmp;
    std::string Path(const char* name) const { return (tmp.path() / name).string(); }
};

}  // namespace

TEST_F(UndercutBinary, AFreshStartForOneSecondLeavesTheProfileInTheSave) {
    const std::string data = Path("D");
    Result r = RunUndercut({"--headless", "--data-dir", data, "--seconds", "1"}, tmp.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // The save's name is the data directory's path with ":VorloDB.json" appended, so for D it is
    // the file "D:VorloDB.json" beside D, not a file inside it.
    EXPECT_EQ(testsupport::ReadText(data + ":VorloDB.json"), testsupport::Golden("save/first_launch.json"));
}

TEST_F(UndercutBinary, RunsAScriptEndToEndWritingTheLogTheSaveAndADump) {
    const std::string data = Path("D"), script = Path("script.json"), dump = Path("dump.json"),
                      log = Path("log.txt");
    // The raw string is broken to splice in the dump path. It goes in unescaped, so the path must
    // hold no quote or backslash.
    testsupport::WriteText(script, R"([
        {"until": "widget:Rookie Run/RaceHUD/RaceView/Race", "timeout": 10},
        {"key": "m"},
        {"wait": 0.5},
        {"dump_ui": ")" + dump + R"("}
    ])");
    Result r = RunUndercut(
        {"--headless", "--data-dir", data, "--seed", "3", "--script", script, "--log", log, "--frames", "30"},
        tmp.path());
    ASSERT_EQ(r.status, 0) << r.err;

    // A fresh start plays the tutorial, which is saved as begun as soon as it starts; the level goes up
    // only once it is finished.
    auto save = Vorlo::Data::Json::parse(testsupport::ReadText(data + ":VorloDB.json"));
    // The save keeps these values as strings, so they are compared with text and not with numbers
    // or booleans.
    EXPECT_EQ(save["level"], "0");
    EXPECT_EQ(save["money"], "100");
    EXPECT_EQ(save["tutorial"], "true");

    const std::string logText = testsupport::ReadText(log);
    EXPECT_NE(logText.find("[info] undercut started: seed 3"), std::string::npos) << logText;

    auto widgets = Vorlo::Data::Json::parse(testsupport::ReadText(dump));
    // The dump is searched for one widget that has both the path and the text; a match of each on
    // different widgets would not count.
    bool raceTitle = false;
    for (auto& w : widgets)
        raceTitle = raceTitle || (w["path"] == "Rookie Run/RaceHUD/RaceView/Race" && w["text"] == "Rookie Run");
    EXPECT_TRUE(raceTitle) << widgets.dump(2);
}

TEST_F(UndercutBinary, AFailingStepExitsNonZeroNamingTheStep) {
    const std::string script = Path("script.json");
    testsupport::WriteText(script, R"([{"wait": 0.1}, {"tap": "PODIUM"}])");
    Result r = RunUndercut({"--headless", "--data-dir", Path("D"), "--script", script}, tmp.path());
    EXPECT_EQ(r.status, 1);
    // Steps are counted from 1, so the wait is step 1 and the tap is step 2. The step is echoed as
    // compact JSON, without the space that the script has after the colon.
    EXPECT_NE(r.err.find("step 2 {\"tap\":\"PODIUM\"}"), std::string::npos) << r.err;
}

TEST_F(UndercutBinary, BadOptionsExitWithTwoAndTheUsage) {
    Result r = RunUndercut({"--headless", "--seed", "many"}, tmp.path());
    // Status 2 sets a bad command line apart from a failing script step or bad content, which both
    // exit with 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--seed"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage: undercut"), std::string::npos) << r.err;
}

TEST_F(UndercutBinary, ADamagedSaveIsReportedOnStderrAndKept) {
    const std::string data = Path("D");
    // The JSON breaks off before the value, as if the write had been cut short.
    testsupport::WriteText(data + ":VorloDB.json", "{\"money\": ");
    Result r = RunUndercut({"--headless", "--data-dir", data, "--frames", "2"}, tmp.path());
    // A damaged save does not stop the game: it still runs its two frames and exits normally.
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.err.find("[error] The save file"), std::string::npos) << r.err;
    // The damaged file is kept beside the save under a name with an unpredictable ending, so only
    // the start of each name is compared.
    bool kept = false;
    for (auto& e : std::filesystem::directory_iterator(tmp.path()))
        kept = kept || e.path().filename().string().find("D:VorloDB.json.corrupt-") == 0;
    EXPECT_TRUE(kept);
}

// A fault in the content ends the game with one line naming the file, the field and the fault, and a
// non-zero status: never an abort.
TEST_F(UndercutBinary, BadContentExitsWithOneLineNamingFileAndField) {
    const std::filesystem::path content = tmp.path() / "content";
    std::filesystem::copy(testsupport::SourceDir() / "content", content,
                          std::filesystem::copy_options::recursive);
    std::string cars = testsupport::ReadText(content / "cars.json");
    // 12 is the length of the searched text, quotes, colon and space included, so the index lands
    // on the first character of the value. The first match belongs to the first car, hence cars[0]
    // in the message below.
    const std::size_t at = cars.find("\"topSpeed\": ") + 12;
    // Replaces everything up to the next comma or line end. 1e400 is well-formed JSON but beyond
    // the largest double, about 1.8e308, so the fault is in reading the number and not in the
    // syntax.
    cars.replace(at, cars.find_first_of(",\n", at) - at, "1e400");
    testsupport::WriteText(content / "cars.json", cars);

    // The child inherits this through environ. It is unset straight after the run so that later
    // tests in this process get the usual content.
    setenv("UNDERCUT_CONTENT_DIR", content.c_str(), 1);
    Result r = RunUndercut({"--headless", "--data-dir", Path("D"), "--frames", "2"}, tmp.path());
    unsetenv("UNDERCUT_CONTENT_DIR");
    EXPECT_EQ(r.status, 1) << r.err;
    // The whole of stderr is compared, so a second line of output would fail the test too.
    EXPECT_EQ(r.err, "undercut: cars.json: cars[0].topSpeed: is a number too large to be read\n");
}

// Two copies at once: the second says the game is already open and leaves the save to the first.
TEST_F(UndercutBinary, ASecondCopyOfTheGameLeavesTheSaveAlone) {
    const std::string data = Path("D"), save = data + ":VorloDB.json";
    // This run creates the save, so that there is something to compare once the second copy has
    // run.
    ASSERT_EQ(RunUndercut({"--headless", "--data-dir", data, "--frames", "2"}, tmp.path()).status, 0);
    const std::string before = testsupport::ReadText(save);
    {
        // The first copy holds the lock (as its process would) while the second starts and presses "m".
        auto first = Vorlo::Data::SaveLock::Take(save);
        ASSERT_TRUE(first->Held());
        const std::string script = Path("script.json"), log = Path("log.txt");
        testsupport::WriteText(script, R"([{"key": "m"}, {"until": "text:already open", "timeout": 2}])");
        Result r =
            RunUndercut({"--headless", "--data-dir", data, "--script", script, "--log", log}, tmp.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(testsupport::ReadText(log).find("already open"), std::string::npos);
    }
    // Compared as text, so even a rewrite that only changed the formatting would show.
    EXPECT_EQ(testsupport::ReadText(save), before) << "the second copy wrote the save";
}
