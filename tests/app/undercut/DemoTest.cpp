// `undercut --demo` as a tester runs it: a whole race printed, and nothing left where the player's own
// save lives (or anywhere else).
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/SaveDirFixture.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// The environment variable wins over the path built in at compile time, and an empty value counts
// as unset. An empty result means there is no executable, which the tests check before they start
// one.
std::string Binary() {
    if (const char* env = std::getenv("UNDERCUT_BINARY"); env && *env) return env;
#ifdef UNDERCUT_BINARY
    return UNDERCUT_BINARY;
#else
    return "";
#endif
}

struct DemoRun {
    // Stays -1 if the process could not be started; otherwise it is the exit code, or 128 plus the
    // signal number.
    int status = -1;
    std::string out, err;
};

// The demonstration with HOME and the temporary folder inside `dir`, no data folder of the player's.
DemoRun Demo(const std::filesystem::path& dir, const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args{Binary(), "--demo", "--seed", "7"};
    args.insert(args.end(), extra.begin(), extra.end());
    // These pointers lead into the strings of args, so args must not change until the process has
    // been started. The list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> env;
    // The old values are dropped, not just followed by new ones, because with two entries of one
    // name a lookup may find the first. Matching at position 0 keeps variables that merely contain
    // such a name.
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        if (v.rfind("HOME=", 0) != 0 && v.rfind("TMPDIR=", 0) != 0 && v.rfind("XDG_DATA_HOME=", 0) != 0)
            env.push_back(v);
    }
    env.push_back("HOME=" + (dir / "home").string());
    env.push_back("TMPDIR=" + (dir / "tmp").string());
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    // Output goes to files and not to pipes, so the parent can simply wait: a child writing a long
    // report never blocks on a full pipe.
    const std::string outPath = (dir / "out.txt").string(), errPath = (dir / "err.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    DemoRun r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by signal 9 gives 137, which cannot be taken for success.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = testsupport::ReadText(outPath);
    r.err = testsupport::ReadText(errPath);
    return r;
}

// is_empty throws if the folder does not exist, so the tests create both folders before the run.
bool Empty(const std::filesystem::path& dir) {
    return std::filesystem::is_empty(dir);
}

}  // namespace

TEST(Demo, PlaysAWholeRaceAndLeavesThePlayersSaveAlone) {
    ASSERT_FALSE(Binary().empty()) << "set UNDERCUT_BINARY to the undercut executable";
    testsupport::TempDir tmp;
    std::filesystem::create_directories(tmp.path() / "home");
    std::filesystem::create_directories(tmp.path() / "tmp");
    const DemoRun r = Demo(tmp.path());
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // Each piece is looked for on its own, so their order in the output is not checked.
    for (const char* line : {"garage: 0 money; the races:", "race: ", "grid: you start P", "green light",
                             "lap 1 of ", "you turn into the pit lane", "back on the track",
                             "finished: You, P", "results:", "prize for P", "garage: "})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << "\n" << r.out;
    // The save lived in a folder of the demonstration's own, under the temporary folder, and is gone.
    EXPECT_NE(r.out.find((tmp.path() / "tmp").string() + "/undercut-demo-"), std::string::npos) << r.out;
    EXPECT_TRUE(Empty(tmp.path() / "home")) << "nothing written where the player's save lives";
    EXPECT_TRUE(Empty(tmp.path() / "tmp")) << "the demonstration's folder is removed";
}

TEST(Demo, KeepsTheSaveInAFolderItIsGiven) {
    ASSERT_FALSE(Binary().empty());
    testsupport::TempDir tmp;
    std::filesystem::create_directories(tmp.path() / "home");
    std::filesystem::create_directories(tmp.path() / "tmp");
    const std::string data = (tmp.path() / "kept").string();
    const DemoRun r = Demo(tmp.path(), {"--data-dir", data});
    ASSERT_EQ(r.status, 0) << r.err;
    // The file name is joined to the given path with a colon, so for a folder "kept" the save read
    // here is "kept:VorloDB.json" beside it.
    const std::string save = testsupport::ReadText(data + ":VorloDB.json");
    EXPECT_NE(save.find("\"money\""), std::string::npos) << save;
    EXPECT_TRUE(Empty(tmp.path() / "home"));
}
