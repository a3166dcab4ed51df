/*
 * Runs programs for the backend tests and measures the pictures they produce. RunChildTests builds
 * a command from DisplayPrefix and SelfPath and hands it to Run, which forks, waits up to a time
 * limit and returns the exit code with the combined output. On the picture side, LoadPng yields
 * RGBA bytes that Image::At reads as colours, and Stats and CountHue reduce a box of them to
 * numbers a test can compare.
 */
#include "BackendSupport.h"

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

namespace backendtest {

namespace fs = std::filesystem;

RunResult Run(const std::vector<std::string>& argv, const std::vector<std::string>& env, int timeoutSeconds) {
    RunResult r;
    if (argv.empty()) return r;
    // Named before the fork, so parent and child agree on the path; the process id keeps test
    // programs running side by side from sharing a file.
    std::string outPath = TempPath("run-output-" + std::to_string(::getpid()) + ".txt");
    pid_t pid = ::fork();
    if (pid < 0) return r;
    if (pid == 0) {
        int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Both streams share one open file and so one offset, which keeps their output in order
        // without overwriting.
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        // putenv keeps the pointer instead of copying the text. That works here because the
        // strings live in the child's own memory until execvp replaces it.
        for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> args;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::setpgid(0, 0);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    for (;;) {
        // Polls without blocking so that the deadline can be checked, about every 20 ms.
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        // The child put itself in a process group of its own, so the negative id also kills the
        // programs it started, such as those under xvfb-run. The second waitpid then reaps it.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            r.output = "timed out after " + std::to_string(timeoutSeconds) + " s\n";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal leaves exitCode at -1; one whose execvp failed reports 127.
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    if (FILE* f = std::fopen(outPath.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.output.append(buf, n);
        std::fclose(f);
    }
    std::error_code ec;
    fs::remove(outPath, ec);
    return r;
}

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find(':', start);
        std::string dir = p.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty entry in PATH, from a leading, doubled or trailing colon, is skipped and not
        // taken as the current directory.
        if (!dir.empty()) {
            fs::path candidate = fs::path(dir) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return "";
}

std::string SelfPath() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).string();
}

std::vector<std::string> DisplayPrefix(std::string& skipReason) {
    const char* d = std::getenv("DISPLAY");
    // An empty prefix with skipReason untouched means the program can run directly, so callers
    // must pass in an empty string to tell this from the failure below.
    if (d && *d) return {};
    std::string xvfb = FindProgram("xvfb-run");
    if (xvfb.empty()) {
        skipReason = "no display and no xvfb-run (Debian package xvfb)";
        return {};
    }
    // "-a" lets xvfb-run pick a free display number, so that parallel runs do not clash.
    return {xvfb, "-a", "-s", "-screen 0 1280x720x24"};
}

void RunChildTests(const std::string& filter, const std::vector<std::string>& env, bool needsDisplay) {
    std::vector<std::string> argv;
    if (needsDisplay) {
        std::string skip;
        argv = DisplayPrefix(skip);
        // Returns from this function only; the calling test carries on after the call.
        if (!skip.empty()) GTEST_SKIP() << skip;
    }
    argv.push_back(SelfPath());
    argv.push_back("--gtest_filter=" + filter);
    argv.push_back("--gtest_also_run_disabled_tests");
    std::vector<std::string> e = env;
    // Run sets the entries in order, so these two win over entries of the same name from the
    // caller.
    e.push_back("ASAN_OPTIONS=detect_leaks=0");
    e.push_back("UNDERCUT_TEST_CHILD=1");
    RunResult r = Run(argv, e, 150);
    EXPECT_EQ(r.exitCode, 0) << "child tests " << filter << " failed:\n" << r.output;
    EXPECT_NE(r.output.find("[  PASSED  ]"), std::string::npos) << r.output;
}

engine::Vec3 Image::At(int x, int y) const {
    // Rows are stored top to bottom at four bytes a pixel: in an image 640 wide, (2, 1) starts at
    // byte (640 + 2) * 4 = 2568. The coordinates are not checked, so they must lie inside the
    // image.
    size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return engine::Vec3(rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f);
}

Image LoadPng(const std::string& path) {
    Image img;
    int n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count.
    // On failure rgba stays empty, which is how callers notice.
    unsigned char* data = stbi_load(path.c_str(), &img.width, &img.height, &n, 4);
    if (!data) return img;
    img.rgba.assign(data, data + size_t(img.width) * size_t(img.height) * 4);
    stbi_image_free(data);
    return img;
}

engine::Vec3 ToHsv(engine::Vec3 c) {
    float mx = std::max({c.x, c.y, c.z}), mn = std::min({c.x, c.y, c.z});
    float d = mx - mn, h = 0.0f;
    // Greys have no hue and keep 0, which also avoids dividing by zero. For (1, 0.5, 0) red is
    // largest and d is 1, so the hue is 60 * 0.5 = 30.
    if (d > 1e-6f) {
        if (mx == c.x)
            h = 60.0f * std::fmod((c.y - c.z) / d, 6.0f);
        else if (mx == c.y)
            h = 60.0f * ((c.z - c.x) / d + 2.0f);
        else
            h = 60.0f * ((c.x - c.y) / d + 4.0f);
    }
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -30, which becomes 330.
    if (h < 0.0f) h += 360.0f;
    return engine::Vec3(h, mx > 0.0f ? d / mx : 0.0f, mx);
}

// The box excludes x1 and y1 and is cut to the image, so it may reach past the edges.
PictureStats Stats(const Image& img, int x0, int y0, int x1, int y1) {
    PictureStats s;
    double sum = 0, sum2 = 0;
    int n = 0;
    std::set<int> colours;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            engine::Vec3 c = img.At(x, y);
            double l = 0.299 * c.x + 0.587 * c.y + 0.114 * c.z;
            sum += l;
            sum2 += l * l;
            ++n;
            // Packs each channel, cut to 0..15, into one key: (1, 0.5, 0) becomes 15, 7 and 0, or
            // 3952. Tiny differences in shade thus seldom count as new colours.
            colours.insert(int(c.x * 15.0f) << 8 | int(c.y * 15.0f) << 4 | int(c.z * 15.0f));
        }
    if (n == 0) return s;
    s.meanLuma = float(sum / n);
    // On a flat picture rounding can push the variance just below zero, where the square root
    // would give NaN.
    s.lumaDeviation = float(std::sqrt(std::max(0.0, sum2 / n - (sum / n) * (sum / n))));
    s.distinctColours = int(colours.size());
    return s;
}

int CountHue(const Image& img, int x0, int y0, int x1, int y1, float hue, float tol, float minSat, float minVal,
             std::vector<float>* values) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x) {
            engine::Vec3 hsv = ToHsv(img.At(x, y));
            float dh = std::abs(hsv.x - hue);
            // Hue is a circle, so the shorter way round counts: 355 and 5 are 10 degrees apart,
            // not 350.
            dh = std::min(dh, 360.0f - dh);
            if (dh <= tol && hsv.y >= minSat && hsv.z >= minVal) {
                ++n;
                if (values) values->push_back(hsv.z);
            }
        }
    return n;
}

std::string TempPath(const std::string& name) {
    // Errors are swallowed here, so an unusable directory shows up only when the file is opened.
    // The user id in its name keeps users of one machine apart.
    std::error_code ec;
    fs::path dir = fs::temp_directory_path(ec) / ("undercut-backends-" + std::to_string(::getuid()));
    fs::create_directories(dir, ec);
    return (dir / name).string();
}

}  // namespace backendtest
