#include "game/Racing/Car/Views/KOButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reactive/FrameStreams.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/Views/Feedback.h"

namespace Racing::Car::Views {

void KOButton::Awake() { _button = engine::Ptr<engine::ui::Button>(GetComponent<engine::ui::Button>()); }

void KOButton::Bind(CarStateManager& car) {
    _car = engine::Ptr<CarStateManager>(&car);
    _koTimer = _koCooldown;
    if (auto* button = _button.get()) button->AddListener([this] { OnTap(); });
    car.KnockOutAvailable
        .Subscribe([this](const bool& available) {
            if (auto* button = _button.get())
                if (auto* image = button->GetComponent<engine::ui::Image>())
                    image->SetColor(available ? engine::Color(0.0f, 1.0f, 0.0f, 1.0f) : engine::Color(1.0f));
        })
        .AddTo(gameObject());
    engine::EveryUpdate([this] { Tick(); }).AddTo(gameObject());
}

void KOButton::OnTap() {
    CarStateManager* car = _car.get();
    if (!car || !car->IsRacing() || !car->KnockOutAvailable.Value()) return;
    Feedback::Tap();
    car->KnockOut();
    if (auto* button = _button.get()) button->SetInteractable(false);
    _koTimer = _koCooldown;
}

void KOButton::Tick() {
    CarStateManager* car = _car.get();
    if (car && car->IsRacing() && !car->PropertyManager->OnBoost.Value()) {
        _koTimer -= engine::Time::DeltaTime();
        if (_koTimer <= 0.0f) {
            _koTimer = 0.0f;
            if (auto* button = _button.get()) button->SetInteractable(true);
        }
    }
    if (auto* overlay = _overlay.get()) overlay->SetFillAmount(_koTimer / _koCooldown);
}

}  // namespace Racing::Car::Views
