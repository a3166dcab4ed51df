#include "game/Racing/Car/Views/CarHUD.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/Game/CarRaceInfo.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"

namespace Racing::Car::Views {

void CarHUD::Bind(CarStateManager& car) {
    CarPropertyManager& props = *car.PropertyManager;
    const Properties::DriverPropertiesSO& driver = *props.Driver;
    if (auto* name = _nameText.get()) name->SetText(driver.Alias);

    car.RaceInfo->Placement
        .Subscribe([this](const int& place) {
            if (auto* text = _placementText.get()) text->SetText(std::to_string(place));
        })
        .AddTo(gameObject());
    props.TyreLifeTime
        .Subscribe([this](const float& life) {
            if (auto* ring = _tyreFill.get()) ring->SetProgress(1.0f - life);
        })
        .AddTo(gameObject());
    props.Tyre
        .Subscribe([this](const Properties::TyreRef& tyre) {
            if (!tyre) return;
            if (auto* ring = _tyreFill.get()) ring->SetBaseColor(tyre->Color);
            if (auto* text = _tyreText.get()) text->SetText(tyre->Alias);
        })
        .AddTo(gameObject());

    if (driver.IsPlayer) {
        if (auto* back = _back.get()) back->SetColor(_playerColor);
        if (auto* name = _nameText.get()) name->SetColor(engine::Color(1.0f));
    }
}

}  // namespace Racing::Car::Views
