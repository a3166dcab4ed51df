// On a notched phone held in landscape, every control and readout of the race screen and its pause
// menu lies inside the screen's safe area; only the labels over the cars (they follow the cars), the
// full-screen dim and cover, and views parked off the screen until they slide in lie elsewhere.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiAutomation.h"
#include "game/Game/GameCore.h"
#include "game/Game/PauseView.h"
#include "game/SaveDirFixture.h"
#include "game/Scenes/GameSession.h"

namespace {

class SafeAreaHudTest : public testsupport::SaveDirTest {
protected:
    void SetUp() override {
        SaveDirTest::SetUp();
        // 2532 x 1170 pixels, a cut-out 141 pixels deep on the left and right and a home bar 63 high.
        engine::Screen::SetSize(2532, 1170);
        engine::Screen::SetSafeArea({141.0f, 0.0f, 141.0f, 63.0f});
        Scenes::GameSessionOptions o;
        o.dataDir = DataPath();
        o.seed = 2;
        session.emplace(o);
        session->scene().StepFrames(240);  // the first launch's race, under way
    }
    void TearDown() override {
        session.reset();
        engine::Screen::SetSafeArea({});
        engine::Screen::SetSize(1920, 1080);
        SaveDirTest::TearDown();
    }

    // Every visible widget that is not a car's label or a full-screen dim lies inside the safe area.
    void ExpectEverythingInside(const char* when) {
        const float k = 1080.0f / 1170.0f;
        const engine::ui::Rect safe{141.0f * k, 63.0f * k, (2532.0f - 282.0f) * k, (1170.0f - 63.0f) * k};
        const engine::Vec2 screen(2532.0f * k, 1080.0f);
        int checked = 0;
        for (const auto& w : engine::ui::VisibleWidgets(session->scene())) {
            if (w.path.find("/Labels/") != std::string::npos) continue;
            // The minimap's square is the mapping's frame, wider than a narrow track's drawing; the
            // card holding the drawing and every dot on it are checked.
            if (w.path.ends_with("Minimap/Map")) continue;
            if (w.path.ends_with("PauseMenu/Menu") || w.path.ends_with("GameView/Overlay")) continue;
            // Parked off the screen until it slides in (the start lights after the start, the results).
            if (w.rect.x >= screen.x || w.rect.y >= screen.y || w.rect.x + w.rect.w <= 0.0f ||
                w.rect.y + w.rect.h <= 0.0f)
                continue;
            ++checked;
            const float e = 0.05f;
            EXPECT_TRUE(w.rect.x >= safe.x - e && w.rect.y >= safe.y - e &&
                        w.rect.x + w.rect.w <= safe.x + safe.w + e &&
                        w.rect.y + w.rect.h <= safe.y + safe.h + e)
                << when << ": " << w.path << " at (" << w.rect.x << ", " << w.rect.y << ") " << w.rect.w
                << " x " << w.rect.h << " is outside the safe area";
        }
        EXPECT_GT(checked, 10) << when << ": the race screen shows its controls";
    }

    std::optional<Scenes::GameSession> session;
};

}  // namespace

TEST_F(SafeAreaHudTest, TheRaceScreenAndItsPauseMenuStayInsideTheSafeArea) {
    ExpectEverythingInside("racing");
    session->scene().FindObjectOfType<PauseView>()->Pause();
    session->scene().StepFrames(2);
    ExpectEverythingInside("paused");
}
