// The race's minimap as the race drives it: a pulsing warning round a car that spins out, and the
// player's own beacon.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/Racing/RaceWorld.h"

namespace {

using racetest::RaceWorld;

// Finds the dot through the car's object name, so the names in a field have to differ. The result
// is null when there is no such dot.
engine::GameObject* DotOf(RaceWorld& w, const Racing::Car::CarStateManager& car) {
    return w.root->FindChild("RaceHUD/Minimap/Map/Dot " + car.gameObject().Name());
}

TEST(MinimapWarning, ACarSpinningOutPulsesYellowOnTheMapUntilItDrivesOn) {
    RaceWorld w(racetest::RaceCopy("Saltmarsh Sprint", 2, 4));
    // The start is pressed only once the grid is shown, and the spin waits until the race is on.
    // The limits stop a stuck race from hanging the test.
    ASSERT_TRUE(w.StepUntil([&] { return w.grid()->IsShown(); }, 120.0));
    w.PressStart();
    ASSERT_TRUE(w.StepUntil([&] { return w.race().State == Racing::RaceState::ONRACE; }, 5.0));
    // Ends up with the last car that is not the player's; a field of four leaves three to pick
    // from.
    Racing::Car::CarStateManager* rival = nullptr;
    for (auto& car : *w.installer->Cars())
        if (car.get() != &w.player()) rival = car.get();
    engine::GameObject* dot = DotOf(w, *rival);
    ASSERT_NE(dot, nullptr);
    engine::GameObject* warning = dot->FindChild("SpinWarning");
    ASSERT_NE(warning, nullptr);
    EXPECT_FALSE(warning->ActiveInHierarchy());
    EXPECT_EQ(dot->FindChild("Beacon"), nullptr) << "only the player's dot has a beacon";

    rival->Spin();
    w.Step();
    EXPECT_TRUE(warning->ActiveInHierarchy());
    auto* ring = warning->GetComponent<engine::ui::Image>();
    // Read one frame into the spin, as the level the later drop is measured from.
    const float first = ring->Alpha();
    w.scene.StepSeconds(0.125, RaceWorld::kDt);  // half a leg at four legs a second
    EXPECT_LT(ring->Alpha(), first - 0.3f) << "the warning pulses";
    ASSERT_TRUE(w.StepUntil([&] { return !rival->IsSpinning(); }, 3.0));
    // The wait ends as soon as the spin does, so the map gets one more frame to follow.
    w.Step();
    EXPECT_FALSE(warning->ActiveInHierarchy()) << "gone once the car drives on";

    engine::GameObject* beacon = DotOf(w, w.player())->FindChild("Beacon");
    ASSERT_NE(beacon, nullptr);
    EXPECT_TRUE(beacon->ActiveInHierarchy());
}

}  // namespace
