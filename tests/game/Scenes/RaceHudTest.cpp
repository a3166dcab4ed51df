// The race interface as a player meets it on a phone held in landscape (844 x 390 CSS pixels): every
// control is at least 44 pixels on its shorter side, no text is smaller than 12 pixels, no picture is
// a blank white tile, and the labels over the cars stay inside the screen, off the interface's panels
// and off one another.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Racing/Car/Views/CarHUD.h"
#include "game/Racing/Car/Views/CarLabelLayout.h"
#include "game/Racing/RaceWorld.h"

namespace {

using racetest::RaceCopy;
using racetest::RaceWorld;

// The phone: its screen in CSS pixels.
constexpr int kPhoneWidth = 844, kPhoneHeight = 390;

struct PhoneScreen {
    PhoneScreen() { engine::Screen::SetSize(kPhoneWidth, kPhoneHeight); }
    ~PhoneScreen() { engine::Screen::SetSize(1920, 1080); }
};

engine::GameObject& Hud(const RaceWorld& w) {
    return *w.root->FindChild("RaceHUD");
}

float Scale(const RaceWorld& w) {
    return Hud(w).GetComponent<engine::ui::Canvas>()->ScaleFactor();
}

std::string PathOf(const engine::GameObject& g) {
    std::string path = g.Name();
    for (const engine::GameObject* p = g.Parent(); p && p->Name() != "RaceHUD"; p = p->Parent())
        path = p->Name() + "/" + path;
    return path;
}

// The results screens are made apart from the race screen and checked with them.
bool InResults(const engine::GameObject& g) {
    const std::string path = PathOf(g);
    return path.rfind("ResultView", 0) == 0 || path.rfind("PlayerResultView", 0) == 0;
}

class RaceHudOnAPhone : public ::testing::TestWithParam<const char*> {};

TEST_P(RaceHudOnAPhone, EveryControlIsAThumbWideAndEveryTextReadable) {
    PhoneScreen phone;
    RaceWorld w(RaceCopy(GetParam(), 2));
    w.Step();
    const float scale = Scale(w);
    ASSERT_NEAR(scale, 390.0f / 1080.0f, 1e-4f);
    int buttons = 0, texts = 0;
    for (auto* b : Hud(w).GetComponentsInChildren<engine::ui::Button>(true)) {
        if (InResults(b->gameObject())) continue;
        const engine::Vec2 size = b->GetComponent<engine::ui::RectTransform>()->Size() * scale;
        EXPECT_GE(std::min(size.x, size.y), 44.0f)
            << PathOf(b->gameObject()) << " is " << size.x << " x " << size.y;
        ++buttons;
    }
    for (auto* t : Hud(w).GetComponentsInChildren<engine::ui::Text>(true)) {
        if (InResults(t->gameObject())) continue;
        EXPECT_GE(t->FontSize() * scale, 12.0f) << PathOf(t->gameObject()) << " \"" << t->GetText() << "\"";
        ++texts;
    }
    EXPECT_GT(buttons, 10);
    EXPECT_GT(texts, 40);
}

TEST_P(RaceHudOnAPhone, NoPictureIsABlankWhiteTile) {
    RaceWorld w(RaceCopy(GetParam(), 2));
    w.Step();
    engine::SpriteAtlas& atlas = engine::SpriteAtlas::Default();
    for (auto* image : Hud(w).GetComponentsInChildren<engine::ui::Image>(true)) {
        if (InResults(image->gameObject())) continue;
        const std::string& sprite = image->GetSprite().name;
        const engine::Color c = image->GetColor();
        if (sprite.empty()) {
            const engine::Vec2 size = image->GetComponent<engine::ui::RectTransform>()->Size();
            const bool whiteTile =
                c.a > 0.5f && std::min({c.r, c.g, c.b}) > 0.85f && std::min(size.x, size.y) > 20.0f;
            EXPECT_FALSE(whiteTile) << PathOf(image->gameObject()) << " is a plain white box";
        } else {
            EXPECT_TRUE(atlas.Has(sprite)) << PathOf(image->gameObject()) << " shows \"" << sprite
                                           << "\", which the interface does not know";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Races, RaceHudOnAPhone, ::testing::Values("Rookie Run", "Saltmarsh Sprint"));

// Ten cars bunched on the grid and through the first seconds of the race, on a wide phone and a 16:9
// screen: every label shown is inside the screen, clear of the interface's panels and of the others.
TEST(CarLabels, StayInsideTheScreenOffThePanelsAndOffOneAnother) {
    for (engine::Vec2 screen : {engine::Vec2(844.0f, 390.0f), engine::Vec2(1920.0f, 1080.0f)}) {
        engine::Screen::SetSize(int(screen.x), int(screen.y));
        RaceWorld w(RaceCopy("Saltmarsh Sprint", 2, 10));
        engine::GameObject& eye = w.scene.CreateGameObject("Main Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<engine::Camera>();
        ASSERT_TRUE(w.StepUntil([&] { return w.grid()->IsShown(); }, 120.0));
        w.PressStart();
        auto& layout = *Hud(w).GetComponentInChildren<Racing::Car::Views::CarLabelLayout>(true);
        const engine::Vec2 canvas = Hud(w).GetComponent<engine::ui::Canvas>()->Size();
        std::vector<engine::ui::Rect> panels;
        for (const auto& r : layout._avoid)
            if (r && r->gameObject().ActiveInHierarchy() &&
                engine::ui::EffectiveGroup(r->gameObject()).alpha > 0.01f)
                panels.push_back(r->CanvasRect());
        auto overlap = [](const engine::ui::Rect& a, const engine::ui::Rect& b) {
            return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
        };
        size_t most = 0;
        for (int frame = 0; frame < 60 * 8; ++frame) {
            w.Step();
            const auto shown = layout.ShownRects();
            most = std::max(most, shown.size());
            for (size_t i = 0; i < shown.size(); ++i) {
                const engine::ui::Rect& r = shown[i];
                ASSERT_TRUE(r.x >= 0.0f && r.y >= 0.0f && r.x + r.w <= canvas.x && r.y + r.h <= canvas.y)
                    << "a label is cut at the screen's edge, frame " << frame;
                for (size_t j = i + 1; j < shown.size(); ++j)
                    ASSERT_FALSE(overlap(r, shown[j])) << "two labels overlap, frame " << frame;
                for (const auto& p : panels)
                    ASSERT_FALSE(overlap(r, p)) << "a label covers a panel, frame " << frame;
            }
        }
        EXPECT_GE(most, 3u) << "labels are shown at all, on " << screen.x << " x " << screen.y;
    }
    engine::Screen::SetSize(1920, 1080);
}

}  // namespace
