/*
 * Runs the start sequence from one repeating timer: each tick lights the next lamp red, and a last
 * tick turns them all green and sends the panel back up. The lamp counter shared by the ticks
 * decides which of the two happens.
 */
#include "game/Racing/Views/StartLigthView.h"

#include "engine/core/GameObject.h"
#include "engine/reactive/Timers.h"
#include "engine/ui/UiTweens.h"
#include "game/Game/AudioManager.h"

namespace Racing::Views {

void StartLigthView::Awake() {
    _rect = engine::Ptr<engine::ui::RectTransform>(GetComponent<engine::ui::RectTransform>());
    if (auto* rect = _rect.get()) rect->SetAnchoredPosition(engine::Vec2(0.0f, kHiddenY));
    for (auto& lamp : _lights)
        if (auto* image = lamp.get()) image->SetColor(_gray);
}

void StartLigthView::StartLights(float duration) {
    if (auto* rect = _rect.get()) engine::ui::UiTweens::AnchorPosY(*rect, 0.0f, 0.5f).SetEase(engine::Ease::OutBack);
    _i = 0;
    _isGreen = false;
    const int n = int(_lights.size());
    // One period more than there are lamps leaves the last for green: 5 lamps over 6 seconds light
    // up at 1 to 5 and turn green at 6.
    const double period = double(duration / float(n + 1));
    engine::Interval(period, [this] { Tick(); }, n + 1).AddTo(gameObject());
}

void StartLigthView::Tick() {
    const int n = int(_lights.size());
    // Checked before the lamp is indexed, as the counter is then one past the last lamp.
    if (_i == n) {
        for (auto& lamp : _lights)
            if (auto* image = lamp.get()) image->SetColor(_green);
        _isGreen = true;
        AudioManager::Instance().PlayFX(FXType::GreenLight, false);
        if (auto* rect = _rect.get())
            engine::ui::UiTweens::AnchorPosY(*rect, kHiddenY, 0.5f).SetEase(engine::Ease::InBack).SetDelay(0.5f);
        return;
    }
    if (auto* image = _lights[size_t(_i)].get()) image->SetColor(_red);
    ++_i;
    AudioManager::Instance().PlayFX(FXType::RedLight, false);
}

}  // namespace Racing::Views
