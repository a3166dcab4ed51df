// A race played by taps on the race interface, as a player in the window plays it: pick a compound on
// the grid screen, start, call a pit stop with the pit button, and reach the results.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/ui/UiAutomation.h"
#include "engine/ui/Text.h"
#include "game/Racing/Car/Views/PitButton.h"
#include "game/Racing/RaceWorld.h"
#include "game/Racing/Views/ResultView.h"
#include "game/Scenes/TrackBuilder.h"

namespace {

using Racing::Car::PitStatus;
using racetest::RaceCopy;
using racetest::RaceWorld;

// Taps the visible widget whose text contains `text` (or, with `path`, the one at that object path
// under the race interface); false when there is none the tap reaches.
bool Tap(RaceWorld& w, const std::string& text, const std::string& path = "") {
    const std::string full = path.empty() ? "" : w.root->Name() + "/RaceHUD/" + path;
    auto found = engine::ui::FindWidget(w.scene, {.path = full, .text = path.empty() ? text : ""});
    if (!found || !found->reachable) return false;
    engine::ui::TapAt(w.scene, found->center);
    w.Step();
    return true;
}

TEST(RaceByTaps, APlayerPicksACompoundStartsCallsAStopAndReachesTheResults) {
    engine::Screen::SetSize(1920, 1080);
    RaceWorld w(RaceCopy("Saltmarsh Sprint", 2, 2));
    ASSERT_TRUE(w.StepUntil([&] { return w.grid()->IsShown(); }, 120.0));
    EXPECT_FALSE(Tap(w, "PIT STOP")) << "the player panel is out of view during the qualifying lap";

    const Properties::TyreRef hard = racetest::Catalog()->FindTyre("hard");
    ASSERT_TRUE(Tap(w, "", "RaceStartView/Tyre hard"));
    EXPECT_EQ(w.player().PropertyManager->Tyre.Value(), hard);
    ASSERT_TRUE(Tap(w, "START"));
    ASSERT_TRUE(w.StepUntil([&] { return w.race().State == Racing::RaceState::ONRACE; }, 4.0));
    w.scene.StepSeconds(1.0, RaceWorld::kDt);

    // The pit button, a compound, no repair.
    const Properties::TyreRef soft = racetest::Catalog()->FindTyre("soft");
    ASSERT_TRUE(Tap(w, "PIT STOP"));
    ASSERT_TRUE(Tap(w, "", "PlayerCarView/TyreSelection/Tyre soft"));
    ASSERT_TRUE(Tap(w, "NO REPAIR"));
    EXPECT_EQ(w.player().PittingStatus.Value(), PitStatus::WillPit);
    EXPECT_EQ(w.player().NextTyre.Value(), soft);
    // Spare the test most of a lap: the car goes on from a little before the pit entry.
    const engine::Spline& track = *w.installer->Track;
    auto* objects = w.root->GetComponentInChildren<Scenes::TrackObjects>(true);
    const engine::SplineSample at =
        track.Evaluate(track.Travel(track.Project(objects->PitEntry->transform().Position()), -30.0));
    w.player().transform().SetPosition(at.position);
    w.player().transform().SetRotation(at.Rotation());
    ASSERT_TRUE(w.StepUntil([&] { return w.player().PittingStatus.Value() == PitStatus::InPit; }, 120.0));
    auto* pit = w.root->GetComponentInChildren<Racing::Car::Views::PitButton>(true);
    auto caption = [&] { return pit->GetComponentInChildren<engine::ui::Text>(true)->GetText(); };
    EXPECT_EQ(caption(), "IN PIT");
    ASSERT_TRUE(w.StepUntil([&] { return w.player().PittingStatus.Value() == PitStatus::NoPit; }, 90.0));
    EXPECT_EQ(w.player().PropertyManager->Tyre.Value(), soft);
    // "IN PIT" lasts exactly as long as the car is in the lane: it goes as the car is back on the road.
    EXPECT_EQ(caption(), "PIT STOP");
    const engine::Vec3 out = w.player().transform().Position();
    const engine::SplineSample road = track.Evaluate(track.Project(out));
    EXPECT_LT(glm::distance(engine::Vec2(out.x, out.z), engine::Vec2(road.position.x, road.position.z)),
              road.size * 0.5f + 1.0f)
        << "the car left the pit lane off the road";

    // The player's finish brings the results, and their continue button can be tapped.
    ASSERT_TRUE(w.StepUntil([&] { return w.installer->ResultsShown(); }, 400.0));
    w.scene.StepSeconds(1.5, RaceWorld::kDt);
    EXPECT_TRUE(Tap(w, "CONTINUE"));
    EXPECT_FALSE(w.root->GetComponentInChildren<Racing::Views::ResultView>(true)->_continue->Interactable());
}

}  // namespace
