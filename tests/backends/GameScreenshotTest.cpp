// The drive testbed drawn as the harness draws its screenshots (no window, no display): the track
// must be there with its road, and the cars racing on it must be in the picture.

#include <gtest/gtest.h>

#include <filesystem>

#include "BackendSupport.h"
#include "engine/backends/platform/SceneCapture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "game/Content/ContentLoader.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/DriveTestbed.h"

using namespace backendtest;

namespace {

constexpr int kWidth = 640, kHeight = 360;

// Draws the testbed now; skips the test when this machine cannot draw.
Image Capture(engine::Scene& scene, const std::string& name) {
    const std::string path = TempPath(name);
    std::filesystem::remove(path);
    std::string error;
    if (!engine::platform::CaptureScene(scene, path, error)) return {};
    return LoadPng(path);
}

// Pixels of the road's grey: unsaturated, neither dark nor white.
int AsphaltPixels(const Image& img, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Vec3 hsv = ToHsv(img.At(x, y));
            if (hsv.y < 0.15f && hsv.z > 0.2f && hsv.z < 0.6f) ++n;
        }
    return n;
}

}  // namespace

TEST(GameScreenshot, TheDriveTestbedDrawsWithoutADisplay) {
    RunChildTests("DISABLED_GameCapture.*", {"DISPLAY="}, false);
}

TEST(DISABLED_GameCapture, ShowsTheRoadAndTheCarsRacingOnIt) {
    engine::Screen::SetSize(kWidth, kHeight);
    const Content::CatalogRef catalog = Content::ContentLoader::Shared();
    Racing::Car::DriveTestbedOptions options;
    options.Cars = 6;
    Racing::Car::DriveTestbed testbed(*catalog, catalog->FindTrack("ironvale"), options);
    testbed.Run(3.0);

    const Image racing = Capture(testbed.scene(), "game-testbed.png");
    if (racing.Empty()) GTEST_SKIP() << "no GL context can be made here";
    ASSERT_EQ(racing.width, kWidth);
    ASSERT_EQ(racing.height, kHeight);

    const PictureStats s = Stats(racing, 0, 0, kWidth, kHeight);
    EXPECT_GT(s.meanLuma, 0.2f) << "too dark: a black or unlit frame";
    EXPECT_LT(s.meanLuma, 0.9f) << "too bright: a white frame";
    EXPECT_GT(s.lumaDeviation, 0.08f) << "flat: only the sky";
    EXPECT_GT(s.distinctColours, 150);

    // The camera is behind car 0, so the road fills the lower middle of the screen and grass lies
    // around it.
    const int x0 = kWidth / 4, x1 = kWidth * 3 / 4, y0 = kHeight / 3, y1 = kHeight;
    EXPECT_GT(AsphaltPixels(racing, x0, y0, x1, y1), (x1 - x0) * (y1 - y0) / 5) << "no road";
    EXPECT_GT(CountHue(racing, 0, 0, kWidth, kHeight, 105.0f, 20.0f, 0.35f, 0.3f), kWidth * kHeight / 20)
        << "no grass";

    // The cars: the same moment drawn without them differs where they stood, in their livery colours.
    for (const auto& car : testbed.Cars()) car->gameObject().SetActive(false);
    const Image empty = Capture(testbed.scene(), "game-testbed-empty.png");
    ASSERT_FALSE(empty.Empty());
    int carPixels = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const engine::Vec3 a = racing.At(x, y), b = empty.At(x, y);
            const engine::Vec3 hsv = ToHsv(a);
            if (glm::length(a - b) > 0.15f && hsv.y > 0.4f && hsv.z > 0.25f) ++carPixels;
        }
    EXPECT_GT(carPixels, 400) << "no painted cars on the road";
    engine::Screen::SetSize(1920, 1080);
}
