/*
 * Shows one car's driver, tyre and finish state in a standings row and can be pointed at another
 * car at any time. Binding ends the old subscriptions, plays a flip, writes the fixed driver
 * details and then follows the new car's values. The place number is set separately, since it
 * belongs to the row and not to the car.
 */
#include "game/Racing/Views/StandingElementView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"

namespace Racing::Views {

void StandingElementView::Bind(Car::CarStateManager& car) {
    _d1.Dispose();
    _d2.Dispose();
    _d3.Dispose();
    _car = engine::Ptr<Car::CarStateManager>(&car);

    engine::Transform& t = transform();
    // A running flip has to end before the next one starts: the yoyo returns to the height it
    // began at, so starting from 0.4 would leave the row squashed at 0.4.
    engine::Tweens::Kill(t, true);
    const engine::Vec3 scale = t.LocalScale();
    engine::Tweens::Scale(t, engine::Vec3(scale.x, 0.0f, scale.z), kFlipTime).SetLoops(2, engine::LoopType::Yoyo);

    Car::CarPropertyManager& props = *car.PropertyManager;
    const Properties::DriverPropertiesSO& driver = *props.Driver;
    if (auto* back = GetComponent<engine::ui::Image>()) back->SetColor(driver.IsPlayer ? _playerColor : _opColor);
    if (auto* name = _nameText.get()) name->SetText(driver.Alias);

    _d1 = props.TyreLifeTime.Subscribe([this](const float& life) {
        // The ring shows wear, not remaining life: a life of 0.3 fills it to 0.7.
        if (auto* ring = _tyreFill.get()) ring->SetProgress(1.0f - life);
    });
    _d2 = props.Tyre.Subscribe([this](const Properties::TyreRef& tyre) {
        if (!tyre) return;
        if (auto* ring = _tyreFill.get()) ring->SetBaseColor(tyre->Color);
        if (auto* text = _tyreText.get()) {
            text->SetText(tyre->Alias);
            text->SetColor(tyre->Color);
        }
    });
    _d3 = car.RaceInfo->Finished.Subscribe([this](const bool& finished) {
        if (auto* flag = _finished.get()) flag->SetEnabled(finished);
    });
}

void StandingElementView::SetPlace(int v) {
    if (auto* text = _placeText.get()) text->SetText(std::to_string(v));
}

}  // namespace Racing::Views
