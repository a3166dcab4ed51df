/*
 * Shows one message at a time by scaling its box up and down. Display sets the texts, stores the
 * action for the confirm button and raises OnDisplay; either button ends in Hide, which drops the
 * action, shrinks the box and lowers OnDisplay only after the quiet time. Display itself does not
 * check OnDisplay, so keeping to the quiet time is up to the caller.
 */
#include "game/Racing/Car/Views/DriverMessageView.h"

#include "engine/core/GameObject.h"
#include "engine/reactive/Timers.h"
#include "engine/tween/Tween.h"
#include "game/Game/AudioManager.h"

namespace Racing::Car::Views {

void DriverMessageView::Awake() {
    if (auto* button = _ignoreButton.get())
        button->AddListener([this] {
            Hide();
            AudioManager::Instance().PlayFX(FXType::Click, true);
        });
    if (auto* button = _confirmButton.get())
        button->AddListener([this] {
            // Taken before Hide clears it; the action may display a new message.
            auto action = std::move(_confirmAction);
            if (action) action();
            Hide();
            AudioManager::Instance().PlayFX(FXType::Click, true);
        });
}

void DriverMessageView::Display(const std::string& msg, const std::string& confirm, std::function<void()> onConfirm) {
    OnDisplay = true;
    if (auto* text = _message.get()) text->SetText(msg);
    if (auto* text = _confirmInfo.get()) text->SetText(confirm);
    _confirmAction = std::move(onConfirm);
    if (auto* box = _container.get()) {
        // Ends a shrink still running from Hide, which would otherwise work against the growth on
        // the same scale.
        engine::Tweens::Kill(*box, true);
        engine::Tweens::Scale(*box, engine::Vec3(1.0f), 0.5f).SetEase(engine::Ease::OutBack);
    }
}

void DriverMessageView::Hide() {
    engine::Timer(kQuietTime, [this] { OnDisplay = false; }).AddTo(gameObject());
    _confirmAction = nullptr;
    if (auto* box = _container.get()) {
        engine::Tweens::Kill(*box, true);
        engine::Tweens::Scale(*box, engine::Vec3(0.0f), 0.5f).SetEase(engine::Ease::InBack);
    }
}

}  // namespace Racing::Car::Views
