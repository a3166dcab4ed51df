/*
 * Runs one countdown that the derived class stores and this class drives through Timer. Bind fills
 * it and starts the per-frame Tick, which counts down, unlocks the button at zero and refreshes
 * the overlay and the status text. An accepted tap fires the derived action, locks the button and
 * fills the countdown again.
 */
#include "game/Racing/Car/Views/CooldownButton.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reactive/FrameStreams.h"
#include "game/Racing/Car/CarPropertyManager.h"
#include "game/Racing/Car/CarStateManager.h"
#include "game/Racing/Car/Views/Feedback.h"

namespace Racing::Car::Views {

void CooldownButton::Awake() {
    _button = engine::Ptr<engine::ui::Button>(GetComponent<engine::ui::Button>());
}

void CooldownButton::Bind(CarStateManager& car) {
    _car = engine::Ptr<CarStateManager>(&car);
    Timer() = CooldownTime();
    if (auto* button = _button.get()) button->AddListener([this] { OnTap(); });
    OnBind(car);
    engine::EveryUpdate([this] { Tick(); }).AddTo(gameObject());
}

void CooldownButton::OnTap() {
    CarStateManager* car = _car.get();
    if (!car || !car->IsRacing() || !Accepts(*car)) return;
    Feedback::Tap();
    Fire(*car);
    if (auto* button = _button.get()) button->SetInteractable(false);
    Timer() = CooldownTime();
}

void CooldownButton::Tick() {
    CarStateManager* car = _car.get();
    float& timer = Timer();
    if (car && car->IsRacing() && !car->PropertyManager->OnBoost.Value()) {
        timer -= engine::Time::DeltaTime();
        if (timer <= 0.0f) {
            timer = 0.0f;
            if (auto* button = _button.get()) button->SetInteractable(true);
            OnReady();
        }
    }
    // The share of the cooldown left: 7 s of 35 s fill 0.2, so CooldownTime must not be zero.
    if (auto* overlay = _overlay.get()) overlay->SetFillAmount(timer / CooldownTime());
    if (auto* status = _status.get(); status && car) {
        std::string text = StatusText(*car);
        // Set only on a change, as the rounded seconds stay the same for many frames.
        if (status->GetText() != text) status->SetText(std::move(text));
    }
}

std::string CooldownButton::StatusText(const CarStateManager&) const {
    const float left = TimeLeft();
    if (left <= 0.0f) return "READY";
    // Rounded up, so 0.2 s left reads 1s and 0s is never shown.
    return std::to_string(int(std::ceil(left))) + "s";
}

void CooldownButton::SetFaceColor(const engine::Color& c) {
    if (auto* button = _button.get())
        if (auto* image = button->GetComponent<engine::ui::Image>()) image->SetColor(c);
}

}  // namespace Racing::Car::Views
