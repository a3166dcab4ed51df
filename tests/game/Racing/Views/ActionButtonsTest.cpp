// The boost and knock-out buttons in a race: their 35-second cooldowns count only time in which the
// player's car races and does not boost; a boost freezes both; the knock-out button tells a target in
// reach by its colour whatever its cooldown, and a ready one tapped with nobody in reach stays ready.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "game/Racing/Car/Views/BoostButton.h"
#include "game/Racing/Car/Views/KOButton.h"
#include "game/Racing/RaceWorld.h"

namespace {

using racetest::RaceCopy;
using racetest::RaceWorld;

const engine::Color kGreen(0.0f, 1.0f, 0.0f, 1.0f);
const engine::Color kWhite(1.0f);

struct Buttons {
    explicit Buttons(RaceWorld& w)
        : boost(*w.root->GetComponentInChildren<Racing::Car::Views::BoostButton>(true)),
          ko(*w.root->GetComponentInChildren<Racing::Car::Views::KOButton>(true)) {}
    engine::ui::Button& Of(engine::Component& c) { return *c.GetComponent<engine::ui::Button>(); }
    engine::Color Face(engine::Component& c) { return c.GetComponent<engine::ui::Image>()->GetColor(); }
    Racing::Car::Views::BoostButton& boost;
    Racing::Car::Views::KOButton& ko;
};

// A race on its grid screen, started; the player's car races from the green light.
void ToTheStart(RaceWorld& w) {
    ASSERT_TRUE(w.StepUntil([&] { return w.grid()->IsShown(); }, 120.0));
    w.PressStart();
    ASSERT_TRUE(w.StepUntil([&] { return w.player().IsRacing(); }, 4.0));
}

TEST(ActionButtons, BothBecomeReadyAfter35SecondsOfRacingAndNotBefore) {
    RaceWorld w(RaceCopy("Saltmarsh Sprint", 5, 2));
    Buttons b(w);
    // On the grid nothing counts, however long the player waits.
    ASSERT_TRUE(w.StepUntil([&] { return w.grid()->IsShown(); }, 120.0));
    w.scene.StepSeconds(40.0, RaceWorld::kDt);
    EXPECT_FLOAT_EQ(b.boost.CooldownLeft(), 35.0f);
    EXPECT_FLOAT_EQ(b.ko.CooldownLeft(), 35.0f);
    EXPECT_FLOAT_EQ(b.boost._overlay->FillAmount(), 1.0f);
    w.PressStart();
    ASSERT_TRUE(w.StepUntil([&] { return w.player().IsRacing(); }, 4.0));

    w.scene.StepSeconds(34.8, RaceWorld::kDt);
    EXPECT_FALSE(b.Of(b.boost).Interactable());
    EXPECT_FALSE(b.Of(b.ko).Interactable());
    EXPECT_GT(b.boost._overlay->FillAmount(), 0.0f);
    w.scene.StepSeconds(0.4, RaceWorld::kDt);
    EXPECT_TRUE(b.Of(b.boost).Interactable());
    EXPECT_TRUE(b.Of(b.ko).Interactable());
    EXPECT_FLOAT_EQ(b.boost._overlay->FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(b.ko._overlay->FillAmount(), 0.0f);
    EXPECT_EQ(b.Face(b.boost), kGreen) << "a ready boost is green";
    EXPECT_EQ(b.boost._status->GetText(), "READY");

    // Fired: white, full overlay, not ready; the next one comes 5 + 35 seconds of racing later.
    b.Of(b.boost).Click();
    EXPECT_TRUE(w.player().PropertyManager->OnBoost.Value());
    EXPECT_EQ(b.Face(b.boost), kWhite);
    EXPECT_FALSE(b.Of(b.boost).Interactable());
    w.Step();
    EXPECT_FLOAT_EQ(b.boost._overlay->FillAmount(), 1.0f);
    EXPECT_EQ(b.boost._status->GetText(), "BOOSTING");
    w.scene.StepSeconds(39.8, RaceWorld::kDt);
    EXPECT_FALSE(b.Of(b.boost).Interactable());
    w.scene.StepSeconds(0.4, RaceWorld::kDt);
    EXPECT_TRUE(b.Of(b.boost).Interactable());
}

TEST(ActionButtons, ABoostFreezesTheKnockOutsCooldownToo) {
    RaceWorld w(RaceCopy("Saltmarsh Sprint", 5, 2));
    Buttons b(w);
    ToTheStart(w);
    w.scene.StepSeconds(10.0, RaceWorld::kDt);
    // A boost tapped through its cooldown (a tap handler does not look at the cooldown).
    b.Of(b.boost).Click();
    const float left = b.ko.CooldownLeft();
    w.scene.StepSeconds(4.9, RaceWorld::kDt);
    EXPECT_FLOAT_EQ(b.ko.CooldownLeft(), left) << "frozen while the boost lasts";
    w.scene.StepSeconds(0.2 + double(left), RaceWorld::kDt);
    EXPECT_TRUE(b.Of(b.ko).Interactable()) << "ready 5 seconds later than without the boost";
}

TEST(ActionButtons, TheKnockOutButtonTellsATargetByItsColourWhateverItsCooldown) {
    RaceWorld w(RaceCopy("Saltmarsh Sprint", 5, 2));
    Buttons b(w);
    ToTheStart(w);
    auto& car = w.player();
    // Still cooling: green while a target is in reach, but not interactable.
    car.KnockOutAvailable.SetValue(true);
    EXPECT_EQ(b.Face(b.ko), kGreen);
    EXPECT_FALSE(b.Of(b.ko).Interactable());
    car.KnockOutAvailable.SetValue(false);
    EXPECT_EQ(b.Face(b.ko), kWhite);

    // Ready with nobody in reach: a tap does nothing and it stays ready. The cars are kept apart.
    w.scene.StepSeconds(35.5, RaceWorld::kDt);
    ASSERT_TRUE(b.Of(b.ko).Interactable());
    for (auto& other : *w.installer->Cars())
        if (other.get() != &car)
            other->transform().SetPosition(car.transform().Position() + engine::Vec3(0, 0, 200));
    w.Step();
    ASSERT_FALSE(car.KnockOutAvailable.Value());
    EXPECT_EQ(b.ko._status->GetText(), "NO RIVAL");
    const float health = car.PropertyManager->HealthPercentage.Value();
    b.Of(b.ko).Click();
    w.Step();
    EXPECT_TRUE(car.IsRacing());
    EXPECT_TRUE(b.Of(b.ko).Interactable());
    EXPECT_FLOAT_EQ(b.ko.CooldownLeft(), 0.0f);
    EXPECT_NEAR(car.PropertyManager->HealthPercentage.Value(), health, 1e-3f) << "no knock-out was paid for";
}

}  // namespace
