#include "game/Racing/Car/Views/BoostButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reactive/FrameStreams.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/Views/Feedback.h"

namespace Racing::Car::Views {

void BoostButton::Awake() { _button = engine::Ptr<engine::ui::Button>(GetComponent<engine::ui::Button>()); }

void BoostButton::Bind(CarStateManager& car) {
    _car = engine::Ptr<CarStateManager>(&car);
    _boostTimer = _boostCooldown;
    if (auto* button = _button.get()) button->AddListener([this] { OnTap(); });
    engine::EveryUpdate([this] { Tick(); }).AddTo(gameObject());
}

void BoostButton::OnTap() {
    CarStateManager* car = _car.get();
    if (!car || !car->IsRacing()) return;
    Feedback::Tap();
    car->PropertyManager->Boost(_boostDuration);
    if (auto* button = _button.get()) {
        button->SetInteractable(false);
        if (auto* image = button->GetComponent<engine::ui::Image>()) image->SetColor(engine::Color(1.0f));
    }
    _boostTimer = _boostCooldown;
}

void BoostButton::Tick() {
    CarStateManager* car = _car.get();
    if (car && car->IsRacing() && !car->PropertyManager->OnBoost.Value()) {
        _boostTimer -= engine::Time::DeltaTime();
        if (_boostTimer <= 0.0f) {
            _boostTimer = 0.0f;
            if (auto* button = _button.get()) {
                button->SetInteractable(true);
                if (auto* image = button->GetComponent<engine::ui::Image>())
                    image->SetColor(engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
            }
        }
    }
    if (auto* overlay = _overlay.get()) overlay->SetFillAmount(_boostTimer / _boostCooldown);
}

}  // namespace Racing::Car::Views
