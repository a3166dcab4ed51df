/*
 * Fills a results row from a car's current placement and its driver's properties. The values are
 * copied once and not followed, so the placement must be final by then.
 */
#include "game/Racing/Views/ResultViewElement.h"

#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Views/RaceText.h"

namespace Racing::Views {

void ResultViewElement::Init(Car::CarStateManager& car) {
    const Properties::DriverPropertiesSO& driver = *car.PropertyManager->Driver;
    if (auto* text = _placement.get()) text->SetText(PlaceText(car.RaceInfo->Placement.Value()));
    if (auto* text = _name.get()) text->SetText(driver.FullName);
    if (auto* icon = _icon.get()) icon->SetSprite(driver.Icon);
    // Other drivers' rows keep their authored colours; the player's gets a white name and tinted
    // backgrounds.
    if (driver.IsPlayer) {
        if (auto* text = _name.get()) text->SetColor(engine::Color(1.0f));
        for (auto& back : _backs)
            if (auto* image = back.get()) image->SetColor(_playerColor);
    }
}

}  // namespace Racing::Views
