// The game's screens as a player holds them, natively (16:9) and on a phone in landscape: what the
// top layer puts over a race (the money counter) stays clear of the race screen's controls and
// panels, and moves back to the garage's corner after the race; the minimap takes a corner of its
// own on every track.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/Game/GameCore.h"
#include "game/SaveDirFixture.h"
#include "game/Scenes/GameSession.h"

namespace {

using engine::ui::Rect;
using engine::ui::RectTransform;

struct ScreenCase {
    const char* name;
    int width, height;
};

class HudLayout : public testsupport::SaveDirTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override {
        SaveDirTest::SetUp();
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        session = std::make_unique<Scenes::GameSession>(
            Scenes::GameSessionOptions{.dataDir = DataPath(), .seed = 5, .scene = {}});
        session->Step(kDt);  // the first launch starts the tutorial
        GameCore::Instance().EndRace();
        session->Step(kDt);
    }
    void TearDown() override {
        session.reset();
        engine::Screen::SetSize(1920, 1080);
        SaveDirTest::TearDown();
    }
    engine::GameObject* Find(const std::string& path) {
        for (auto* rect : session->scene().FindObjectsOfType<RectTransform>(true))
            if (rect->gameObject().Path() == path) return &rect->gameObject();
        return nullptr;
    }
    Rect RectOf(const std::string& path) {
        engine::GameObject* g = Find(path);
        EXPECT_NE(g, nullptr) << "no " << path;
        return g ? g->GetComponent<RectTransform>()->CanvasRect() : Rect{};
    }
    // The race screen's controls and panels that nothing may cover: its buttons, the standings with
    // every row, the lap counter, the player's car panel, the radio, the qualifying lap's caption and
    // the pit stop's panels. (A catcher of taps anywhere on the screen, as the qualifying lap's, is no
    // control to keep clear of.)
    std::vector<std::pair<std::string, Rect>> RaceScreen(const std::string& race) {
        std::vector<std::pair<std::string, Rect>> out;
        const std::string hud = race + "/RaceHUD/";
        for (const char* part : {"Standings", "RaceView", "PlayerCarView/Vitals", "PlayerCarView/DriverMessage",
                                 "QualiBanner/Card", "PlayerCarView/TyreSelection", "PlayerCarView/RepairSelection",
                                 "PlayerCarView/PitTimer", "Minimap"})
            out.emplace_back(part, RectOf(hud + part));
        const engine::Vec2 canvas(1080.0f * float(GetParam().width) / float(GetParam().height), 1080.0f);
        for (auto* button : session->scene().FindObjectsOfType<engine::ui::Button>(true)) {
            if (button->gameObject().Path().rfind(hud, 0) != 0) continue;
            const Rect rect = button->GetComponent<RectTransform>()->CanvasRect();
            if (rect.w >= canvas.x && rect.h >= canvas.y) continue;
            out.emplace_back(button->gameObject().Path(), rect);
        }
        return out;
    }
    static bool Overlap(const Rect& a, const Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    }

    static constexpr float kDt = 1.0f / 60.0f;
    std::unique_ptr<Scenes::GameSession> session;
};

TEST_P(HudLayout, TheMoneyCounterStaysClearOfTheRaceScreenAndReturnsToTheGarageCorner) {
    const engine::Vec2 canvas(1080.0f * float(GetParam().width) / float(GetParam().height), 1080.0f);
    auto inCorner = [&](const Rect& r) {
        return r.Max().x <= canvas.x && r.Max().x > canvas.x - 60.0f && r.Max().y <= canvas.y &&
               r.Max().y > canvas.y - 60.0f;
    };
    EXPECT_TRUE(inCorner(RectOf("GameView/MoneyCounter"))) << "the garage's top-right corner";

    GameCore::Instance().LoadRace(0);
    session->Step(kDt);
    session->Step(kDt);
    const std::string race = GameCore::Instance().CurrentRace()->Name();
    const Rect pill = RectOf("GameView/MoneyCounter");
    EXPECT_GE(pill.x, 0.0f);
    EXPECT_LE(pill.Max().x, canvas.x);
    const auto screen = RaceScreen(race);
    EXPECT_GE(screen.size(), 7u) << "the panels and at least the pit, boost and knock-out buttons";
    for (const auto& [name, rect] : screen) EXPECT_FALSE(Overlap(pill, rect)) << "covers " << name;

    GameCore::Instance().EndRace();
    session->Step(kDt);
    EXPECT_TRUE(inCorner(RectOf("GameView/MoneyCounter"))) << "back in the garage";
}

TEST_P(HudLayout, TheMinimapShowsTheWholeFieldInAFreeCornerOnEveryTrack) {
    const engine::Vec2 canvas(1080.0f * float(GetParam().width) / float(GetParam().height), 1080.0f);
    for (int race = 0; race < 2; ++race) {
        GameCore::Instance().LoadRace(race);
        session->Step(kDt);
        session->Step(kDt);
        const std::string name = GameCore::Instance().CurrentRace()->Name();
        const std::string map = name + "/RaceHUD/Minimap";
        const Rect card = RectOf(map);
        EXPECT_GE(card.x, 0.0f) << name;
        EXPECT_GE(card.y, 0.0f) << name;
        EXPECT_LE(card.Max().x, canvas.x) << name;
        EXPECT_LE(card.Max().y, canvas.y) << name;
        EXPECT_GE(std::min(card.w, card.h), 150.0f) << name << ": big enough to read";
        for (const auto& [part, rect] : RaceScreen(name))
            if (part != "Minimap") {
                EXPECT_FALSE(Overlap(card, rect)) << name << ": covers " << part;
            }
        int dots = 0;
        for (auto* child : Find(map + "/Map")->Children())
            dots += child->Name().rfind("Dot ", 0) == 0 ? 1 : 0;
        EXPECT_EQ(dots, 10) << name << ": one dot per car of the full field";
        GameCore::Instance().EndRace();
        session->Step(kDt);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(ScreenCase{"Native", 1920, 1080},
                                           ScreenCase{"PhoneLandscape", 2532, 1170}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
