// The demo program end to end under a display (Xvfb when there is none): it opens its window, draws
// the circuit with its cars and the race screen, and writes a screenshot, which must show a real lit
// scene — not a blank, black or flat frame, not one without lighting, not one without its cars.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "BackendSupport.h"

using namespace backendtest;

namespace {

#ifdef UNDERCUT_DEMO
const char* kDemo = UNDERCUT_DEMO;
#else
const char* kDemo = "";
#endif

class DemoScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string skip;
        std::vector<std::string> argv = DisplayPrefix(skip);
        if (!skip.empty()) {
            skipReason_ = skip;
            return;
        }
        path_ = TempPath("demo-screenshot.png");
        std::filesystem::remove(path_);
        argv.insert(argv.end(), {kDemo, "--screenshot", path_, "--frames", "40", "--width", "960", "--height", "540"});
        run_ = backendtest::Run(argv, {"ASAN_OPTIONS=detect_leaks=0", "ALSOFT_DRIVERS=null"});
        image_ = LoadPng(path_);
    }
    void SetUp() override {
        if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
        ASSERT_EQ(run_.exitCode, 0) << run_.output;
        ASSERT_FALSE(image_.Empty()) << "no screenshot at " << path_ << "\n" << run_.output;
    }
    // The middle of the screen, where the pack is and no panel covers the world.
    int X0() const { return image_.width / 4; }
    int X1() const { return image_.width * 3 / 4; }
    int Y0() const { return image_.height / 5; }
    int Y1() const { return image_.height * 4 / 5; }

    static inline std::string skipReason_, path_;
    static inline RunResult run_;
    static inline Image image_;
};

TEST_F(DemoScreenshot, HasTheWindowsSize) {
    EXPECT_EQ(image_.width, 960);
    EXPECT_EQ(image_.height, 540);
}

TEST_F(DemoScreenshot, IsAPictureNotABlankOrBlackFrame) {
    PictureStats s = Stats(image_, 0, 0, image_.width, image_.height);
    EXPECT_GT(s.meanLuma, 0.2f) << "too dark: a black or unlit frame";
    EXPECT_LT(s.meanLuma, 0.9f) << "too bright: a white frame";
    EXPECT_GT(s.lumaDeviation, 0.08f) << "flat: a blank frame";
    EXPECT_GT(s.distinctColours, 150);
}

TEST_F(DemoScreenshot, ShowsSkyTrackAndGrass) {
    int sky = CountHue(image_, 0, 0, image_.width, image_.height / 3, 210.0f, 20.0f, 0.15f, 0.6f);
    int grass = CountHue(image_, 0, 0, image_.width, image_.height, 105.0f, 20.0f, 0.35f, 0.3f);
    int asphalt = 0;
    for (int y = Y0(); y < Y1(); ++y)
        for (int x = X0(); x < X1(); ++x) {
            engine::Vec3 hsv = ToHsv(image_.At(x, y));
            if (hsv.y < 0.15f && hsv.z > 0.2f && hsv.z < 0.6f) ++asphalt;
        }
    int area = image_.width * image_.height;
    EXPECT_GT(sky, area / 100) << "no sky";
    EXPECT_GT(grass, area / 20) << "no grass";
    EXPECT_GT(asphalt, (X1() - X0()) * (Y1() - Y0()) / 10) << "no track";
}

TEST_F(DemoScreenshot, ShowsTheCarsInTheirLiveries) {
    struct Livery {
        const char* name;
        float hue;
    };
    // Orange is the car the camera follows; the others are around it.
    const Livery liveries[] = {{"orange", 26.0f}, {"blue", 216.0f}, {"green", 150.0f}};
    int seen = 0;
    for (const Livery& l : liveries) {
        int n = CountHue(image_, X0(), Y0(), X1(), Y1(), l.hue, 8.0f, 0.6f, 0.2f);
        if (n > 60) ++seen;
        if (std::string(l.name) == "orange") {
            EXPECT_GT(n, 300) << "the followed car is missing";
        }
    }
    EXPECT_GE(seen, 2) << "cars are missing from the pack";
}

TEST_F(DemoScreenshot, CarsAreLitFromOneSide) {
    // Lit, the followed car's paint shows in many brightnesses between its sunny and its shaded
    // faces; unlit, it is full bright paint and dark carbon with hardly anything between.
    std::vector<float> values;
    CountHue(image_, X0(), Y0(), X1(), Y1(), 26.0f, 8.0f, 0.6f, 0.1f, &values);
    ASSERT_GT(values.size(), 100u);
    size_t mid = size_t(std::count_if(values.begin(), values.end(), [](float v) { return v >= 0.25f && v <= 0.7f; }));
    EXPECT_GT(mid, values.size() / 4) << "the car is shaded flat: lighting is off";
}

TEST_F(DemoScreenshot, ShowsTheRaceScreen) {
    // The pit button, bottom right, in the accent colour, with its dark caption.
    int x0 = image_.width * 3 / 4, y0 = image_.height * 5 / 6;
    int accent = CountHue(image_, x0, y0, image_.width, image_.height, 40.0f, 6.0f, 0.7f, 0.8f);
    EXPECT_GT(accent, 2000) << "no pit button";
    PictureStats caption = Stats(image_, x0, y0, image_.width, image_.height);
    EXPECT_GT(caption.lumaDeviation, 0.1f) << "the pit button has no caption";
    // The money panel top right carries the coin (gold) beside its amount.
    int gold = CountHue(image_, image_.width * 3 / 4, 0, image_.width, image_.height / 8, 45.0f, 10.0f, 0.5f, 0.6f);
    EXPECT_GT(gold, 40) << "no coin sprite in the money panel";
}

}  // namespace
