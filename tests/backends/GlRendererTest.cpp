// The renderer in a real OpenGL ES 3 context. The drawing tests (DISABLED_Gl*) run in a child
// process with a display (Xvfb when there is none): RunsWithADisplay starts it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "BackendSupport.h"
#include "engine/backends/gl/Renderer.h"
#include "engine/backends/platform/SceneCapture.h"
#include "engine/backends/platform/Window.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace backendtest;

// The DISABLED_ prefix keeps gtest from running the drawing tests in an ordinary run; the child
// process is started with this filter instead. The pattern matches both suites built on GlTest,
// DISABLED_GlScene and DISABLED_GlInterface, but not DISABLED_Capture, which has its own starter
// further down.
TEST(GlRenderer, RunsWithADisplay) { RunChildTests("DISABLED_Gl*.*"); }

namespace {

// The window size asked for. Pixel loops and pixel-count limits below are written for this size,
// so changing it means going over those limits again.
constexpr int kW = 320, kH = 240;

// One window and renderer for the whole child process.
struct Gl {
    // Members are destroyed in reverse order, so the renderer goes while its window still exists.
    // Keep the window declared first.
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<gl::Renderer> renderer;
    // Opens the window at the first call and hands the same pair to later tests. A failure is kept
    // too: a null window or renderer stays null for the rest of the process, and SetUp reports it
    // in each test.
    static Gl& Get() {
        static Gl gl = [] {
            Gl g;
            platform::WindowOptions o;
            o.width = kW;
            o.height = kH;
            o.samples = 0;
            g.window = platform::Window::Open(o);
            if (g.window) {
                g.renderer = std::make_unique<gl::Renderer>();
                // A renderer that fails Init is dropped, so a non-null pointer means one that is
                // ready to draw.
                if (!g.renderer->Init()) g.renderer.reset();
            }
            return g;
        }();
        return gl;
    }
};

// The fixture has two aliases, and TEST_F takes the suite name from the alias it is given. That
// puts the DISABLED_ prefix on the suite names while the tests share this one class.
class GlTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, which is why Draw and the tests use the
    // window and renderer without checking them. The scene is new for each test, the window and
    // renderer are not.
    void SetUp() override {
        Gl& gl = Gl::Get();
        ASSERT_TRUE(gl.window) << "no window";
        ASSERT_TRUE(gl.renderer) << "no renderer";
        gl.window->PollEvents();
        scene = std::make_unique<Scene>();
    }
    // The debug switch is global and outlives the scene. Turning it off here also covers a test
    // that left early through an ASSERT.
    void TearDown() override { DebugDraw::SetEnabled(false); }

    // Renders the scene as it stands, without stepping it: simulated time moves only when a test
    // calls Step. ReadPixels fills in the image's width and height as well as returning its
    // pixels.
    Image Draw() {
        Gl& gl = Gl::Get();
        gl.renderer->Render(*scene, gl.window->Width(), gl.window->Height());
        Image img;
        // Read before SwapBuffers, since the content of the back buffer is not defined after a
        // swap.
        img.rgba = gl.renderer->ReadPixels(img.width, img.height);
        gl.window->SwapBuffers();
        return img;
    }

    // A camera at `eye` looking at `target`, clearing to a plain colour.
    Camera& MakeCamera(Vec3 eye, Vec3 target, Color clear = Rgba(20, 20, 30)) {
        GameObject& g = scene->CreateGameObject("Camera");
        // The tag makes this the camera that Camera::Main returns, and LumaAt projects through
        // that one.
        g.SetTag("MainCamera");
        Camera& c = g.AddComponent<Camera>();
        c.clearFlags = CameraClear::SolidColor;
        c.backgroundColor = clear;
        c.fieldOfView = 50.0f;
        g.transform().SetPosition(eye);
        g.transform().LookAt(target);
        return c;
    }
    // Boxes share a single unit cube and get their size from the transform's scale, so a size of 2
    // reaches 1 to each side of `pos`. The shared mesh is what lets many boxes be drawn together;
    // the material is made anew at each call.
    MeshRenderer& MakeBox(Vec3 pos, Vec3 size, Color color, MeshPtr* shared = nullptr) {
        static MeshPtr box = [] {
            MeshBuilder b;
            b.Box(Vec3(0.0f), Vec3(1.0f));
            return b.Build("Box");
        }();
        GameObject& g = scene->CreateGameObject("Box");
        g.transform().SetPosition(pos);
        g.transform().SetLocalScale(size);
        if (shared) *shared = box;
        return g.AddComponent<MeshRenderer>(box, Material::Create("Box", color));
    }
    void MakeGround(Color c = Rgba(160, 160, 160)) {
        MeshBuilder b;
        b.Plane(Vec3(0.0f), Vec2(60.0f, 60.0f));
        scene->CreateGameObject("Ground").AddComponent<MeshRenderer>(b.Build("Ground"), Material::Create("Ground", c));
    }
    // `dir` is the way the light travels, not the way to the sun: with x = -1 the light comes from
    // the +x side. It need not be of unit length.
    void MakeSun(Vec3 dir) {
        GameObject& g = scene->CreateGameObject("Sun");
        g.transform().SetRotation(LookRotation(glm::normalize(dir)));
        Light& l = g.AddComponent<Light>();
        l.shadowStrength = 0.8f;
    }
    // Brightness of the pixel at the screen position of a world point (image rows run down).
    float LumaAt(const Image& img, Vec3 world) {
        Vec3 s = Camera::Main()->WorldToScreenPoint(world);
        // Screen y counts up from the bottom and image rows count down, so the row is flipped: in
        // a picture 240 high, y = 60.4 becomes row 239 - 60 = 179. The pixel holds whatever is
        // drawn there, so the point must be on screen with nothing in front of it.
        Vec3 c = img.At(int(s.x), img.height - 1 - int(s.y));
        return 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
    }

    std::unique_ptr<Scene> scene;
};

using DISABLED_GlScene = GlTest;
using DISABLED_GlInterface = GlTest;

TEST_F(DISABLED_GlScene, LitBoxIsShadedAndCastsAShadow) {
    MakeGround();
    // Centred at height 1 with size 2, the box stands on the ground and spans x from -1 to 1. The
    // points sampled below are the middle of its top and of its -x side.
    MakeBox(Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f), Rgba(220, 40, 40));
    // The sun is behind the box's left side as the camera sees it, high to its right.
    MakeSun(Vec3(-1.0f, -1.2f, 0.6f));
    MakeCamera(Vec3(-6.0f, 7.0f, -9.0f), Vec3(0.5f, 0.5f, 0.5f));
    Image img = Draw();
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    EXPECT_GT(CountHue(img, 0, 0, kW, kH, 0.0f, 10.0f, 0.6f, 0.2f), 400) << "the box is missing";
    // The top faces the sun, the side towards -x faces away from it.
    float top = LumaAt(img, Vec3(0.0f, 2.0f, 0.0f)), side = LumaAt(img, Vec3(-1.0f, 1.0f, 0.0f));
    EXPECT_GT(top, side + 0.08f) << "the box is not lit from the sun's side";
    // Ground on the box's far side from the sun lies in its shadow.
    float shaded = LumaAt(img, Vec3(-2.2f, 0.0f, 0.9f)), open = LumaAt(img, Vec3(-3.5f, 0.0f, -3.5f));
    EXPECT_LT(shaded, open - 0.1f) << "the box casts no shadow";
}

TEST_F(DISABLED_GlScene, ManyRenderersOfOneMeshDrawInOneCall) {
    MakeSun(Vec3(0.3f, -1.0f, 0.4f));
    MakeCamera(Vec3(0.0f, 30.0f, -30.0f), Vec3(0.0f));
    for (int i = 0; i < 200; ++i) {
        // A grid of 20 columns by 10 rows, one unit apart: box 0 is at (-10, -5) and box 199 at
        // (9, 4) in x and z. At half a unit wide the boxes do not touch.
        MeshRenderer& r = MakeBox(Vec3(float(i % 20) - 10.0f, 0.0f, float(i / 20) - 5.0f), Vec3(0.5f), Color(1.0f));
        // Own copies in different colours still batch: colour travels with the instance.
        r.GetMaterial()->color = Color(float(i % 7) / 7.0f, 0.5f, 0.5f, 1.0f);
    }
    Draw();
    const gl::FrameStats& s = Gl::Get().renderer->Stats();
    EXPECT_EQ(s.instances, 200);
    // Shadow pass, the boxes, the sky or clear: a handful, not one per box.
    EXPECT_LE(s.drawCalls, 4);
}

TEST_F(DISABLED_GlScene, ABaseMapChangeShowsInTheNextFrame) {
    auto tex = Texture::Solid(Rgba(230, 30, 30));
    MeshRenderer& r = MakeBox(Vec3(0.0f), Vec3(3.0f), Color(1.0f));
    // Unlit and with a white material colour, so the picture should show the texture's own colour
    // although the scene has no sun.
    r.GetMaterial()->shader = ShaderKind::Unlit;
    r.GetMaterial()->SetTexture("_BaseMap", tex);
    MakeCamera(Vec3(0.0f, 0.0f, -6.0f), Vec3(0.0f));
    Image red = Draw();
    EXPECT_GT(CountHue(red, kW / 3, kH / 3, kW * 2 / 3, kH * 2 / 3, 0.0f, 8.0f, 0.7f, 0.6f), 1000);
    // The material still holds the same texture object; only its pixels change. A renderer that
    // recognised textures by pointer alone would go on showing the red upload.
    tex->Fill(Rgba(30, 200, 40));
    Image green = Draw();
    EXPECT_GT(CountHue(green, kW / 3, kH / 3, kW * 2 / 3, kH * 2 / 3, 125.0f, 10.0f, 0.7f, 0.5f), 1000);
}

TEST_F(DISABLED_GlScene, DebugLinesShowOnlyWhileSwitchedOn) {
    MakeCamera(Vec3(0.0f, 0.0f, -10.0f), Vec3(0.0f), Rgba(0, 0, 0));
    DebugDraw::SetTarget(Gl::Get().renderer.get());
    DebugDraw::SetEnabled(false);
    // The same ray as the red one drawn later, so the first picture differs from the second by the
    // switch. The last argument chooses the colour: true for a hit, red, and false for a miss,
    // green.
    DebugDraw::DrawRay(Vec3(-3.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 6.0f, true);
    Image off = Draw();
    EXPECT_EQ(CountHue(off, 0, 0, kW, kH, 5.0f, 15.0f, 0.6f, 0.5f), 0);
    DebugDraw::SetEnabled(true);
    DebugDraw::DrawRay(Vec3(-3.0f, 0.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 6.0f, true);
    // One unit higher than the hit ray, so neither line covers the other.
    DebugDraw::DrawRay(Vec3(-3.0f, 1.0f, 0.0f), Vec3(1.0f, 0.0f, 0.0f), 6.0f, false);
    Image on = Draw();
    EXPECT_GT(CountHue(on, 0, 0, kW, kH, 5.0f, 15.0f, 0.6f, 0.5f), 50) << "no red ray for the hit";
    EXPECT_GT(CountHue(on, 0, 0, kW, kH, 130.0f, 20.0f, 0.6f, 0.5f), 50) << "no green ray for the miss";
    // Lines last one frame.
    Image after = Draw();
    EXPECT_EQ(CountHue(after, 0, 0, kW, kH, 5.0f, 15.0f, 0.6f, 0.5f), 0);
}

TEST_F(DISABLED_GlScene, ParticlesGlowAndTrailsMarkTheGround) {
    // Glowing particles on the left against the black background; a trail on the right on pale ground.
    MakeCamera(Vec3(0.0f, 6.0f, -8.0f), Vec3(0.0f, 0.0f, 0.0f), Rgba(0, 0, 0));
    {
        MeshBuilder b;
        // Six units wide around x = 3.5, the ground spans x from 0.5 to 6.5. The left of the
        // picture stays black behind the particles.
        b.Plane(Vec3(3.5f, 0.0f, 0.0f), Vec2(6.0f, 12.0f));
        scene->CreateGameObject("Ground").AddComponent<MeshRenderer>(b.Build(), Material::Create("Ground", Rgba(150, 150, 150)));
    }
    scene->System<RenderWorld>().environment.fogEnd = 0.0f;
    MakeSun(Vec3(0.0f, -1.0f, 0.2f));
    GameObject& fx = scene->CreateGameObject("Flame");
    fx.transform().SetPosition(Vec3(-1.5f, 1.0f, 0.0f));
    ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
    ps.looping = true;
    ps.rateOverTime = 200.0f;
    ps.startSize = 0.8f;
    ps.startSpeed = 0.5f;
    ps.startColor = Rgba(60, 120, 255);
    ps.Play();
    // Counts pixels in the right half whose red is under a quarter. Black background there counts
    // as well, so the result only means something against the count taken before the trail exists.
    auto darkOnRight = [](const Image& img) {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = kW / 2; x < kW; ++x)
                if (img.At(x, y).x < 0.25f) ++n;
        return n;
    };
    const int darkBefore = darkOnRight(Draw());
    GameObject& tyre = scene->CreateGameObject("Tyre");
    TrailRenderer& trail = tyre.AddComponent<TrailRenderer>();
    trail.width = 0.6f;
    trail.color = Color(0.0f, 0.0f, 0.0f, 0.9f);
    // Thirty steps make half a second, in which a rate of 200 per second gives about 100
    // particles. The object is moved before each step so the trail has a new position to follow,
    // and its path, from x = 1 to 3.9 and z = -2 to 2.35, stays on the ground.
    for (int i = 0; i < 30; ++i) {
        tyre.transform().SetPosition(Vec3(1.0f + float(i) * 0.1f, 0.0f, -2.0f + float(i) * 0.15f));
        scene->Step(1.0f / 60.0f);
        Draw();
    }
    Image img = Draw();
    EXPECT_GT(CountHue(img, 0, 0, kW / 2, kH, 222.0f, 15.0f, 0.4f, 0.4f), 100) << "no particles";
    EXPECT_GT(Gl::Get().renderer->Stats().particles, 10);
    EXPECT_GT(darkOnRight(img), darkBefore + 150) << "no trail on the ground";
}

TEST_F(DISABLED_GlScene, ScreenshotIsAPngOfTheFrame) {
    MakeCamera(Vec3(0.0f, 0.0f, -10.0f), Vec3(0.0f), Rgba(0, 0, 255));
    Draw();
    std::string path = TempPath("gl-screenshot.png");
    // A file left by an earlier run would otherwise let the test pass without anything being
    // written.
    std::filesystem::remove(path);
    ASSERT_TRUE(Gl::Get().renderer->SaveScreenshot(path));
    Image img = LoadPng(path);
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    EXPECT_GT(CountHue(img, 0, 0, kW, kH, 240.0f, 5.0f, 0.9f, 0.9f), kW * kH * 9 / 10);
}

TEST_F(DISABLED_GlInterface, DrawsSpritesAndTextOverTheWorld) {
    MakeCamera(Vec3(0.0f, 0.0f, -10.0f), Vec3(0.0f), Rgba(10, 10, 10));
    GameObject& canvas = scene->CreateGameObject("Canvas");
    canvas.AddComponent<ui::Canvas>();
    // Left half: the coin; right half: a big white label.
    ui::RectTransform& coin = ui::CreateUiObject(canvas, "Coin");
    // A quarter of the width is pixel 80 of 320, the middle of the left half. The label's 0.75 is
    // pixel 240, so the two halves can be counted apart.
    coin.SetAnchor(Vec2(0.25f, 0.5f));
    coin.SetSizeDelta(Vec2(500.0f));
    coin.gameObject().AddComponent<ui::Image>().SetSprite(std::string_view("coin"));
    ui::RectTransform& label = ui::CreateUiObject(canvas, "Label");
    label.SetAnchor(Vec2(0.75f, 0.5f));
    label.SetSizeDelta(Vec2(800.0f, 600.0f));
    ui::Text& t = label.gameObject().AddComponent<ui::Text>();
    t.SetText("88");
    t.SetFontSize(420.0f);
    t.SetBold(true);
    t.SetAlignment(ui::HorizontalAlign::Center, ui::VerticalAlign::Middle);
    Image img = Draw();
    EXPECT_GT(CountHue(img, 0, 0, kW / 2, kH, 45.0f, 12.0f, 0.5f, 0.5f), 2000) << "no coin";
    int white = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = kW / 2; x < kW; ++x) {
            Vec3 c = img.At(x, y);
            if (c.x > 0.9f && c.y > 0.9f && c.z > 0.9f) ++white;
        }
    EXPECT_GT(white, 1500) << "no text";
    // The right half has 160 * 240 = 38400 pixels, and 70 percent of that is 26880. Glyphs leave
    // gaps, while a quad drawn without its glyph shape would fill more.
    EXPECT_LT(white, kW * kH / 2 * 7 / 10) << "the text is a solid block, not glyphs";
    // The scene has no mesh renderers and the camera clears to a plain colour, so the one call is
    // the interface's. The sprite and the text must therefore go out together.
    EXPECT_EQ(Gl::Get().renderer->Stats().drawCalls, 1) << "the interface should be one batch";
}

}  // namespace

// The harness's screenshots: no window, no display.
TEST(SceneCapture, DrawsWithoutADisplay) { RunChildTests("DISABLED_Capture.*", {"DISPLAY="}, false); }

TEST(DISABLED_Capture, WritesThePictureOfTheScene) {
    // The capture is expected to take its size from Screen, as the checks on the loaded picture
    // show.
    Screen::SetSize(320, 200);
    Scene scene;
    GameObject& cam = scene.CreateGameObject("Camera");
    Camera& c = cam.AddComponent<Camera>();
    c.clearFlags = CameraClear::SolidColor;
    c.backgroundColor = Rgba(10, 10, 10);
    // The camera keeps its default rotation, which looks along +z, so from z = -6 it faces the box
    // at the origin.
    cam.transform().SetPosition(Vec3(0.0f, 0.0f, -6.0f));
    MeshBuilder b;
    b.Box(Vec3(0.0f), Vec3(2.0f));
    auto paint = Material::Create("Box", Rgba(40, 200, 60), ShaderKind::Unlit);
    scene.CreateGameObject("Box").AddComponent<MeshRenderer>(b.Build(), paint);
    std::string path = TempPath("capture.png"), error;
    std::filesystem::remove(path);
    ASSERT_TRUE(platform::CaptureScene(scene, path, error)) << error;
    Image img = LoadPng(path);
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 200);
    EXPECT_GT(CountHue(img, 0, 0, 320, 200, 130.0f, 10.0f, 0.6f, 0.5f), 2000) << "the box is not in the picture";
    // The screen size is global to the process, so it is set back for whatever runs next.
    Screen::SetSize(1920, 1080);
}
