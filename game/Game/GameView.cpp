#include "game/Game/GameView.h"

#include "engine/ui/Image.h"

void GameView::SetOverlayAlpha(float a) {
    _overlayAlpha = a;
    if (auto* image = _overlay.get()) image->SetAlpha(a);
}

void GameView::Overlay(float duration) {
    _fade.Kill();
    _fade = engine::Tweens::To([this] { return _overlayAlpha; },
                               [this](const float& a) { SetOverlayAlpha(a); }, 0.0f, duration)
                .From(1.0f)
                .SetEase(engine::Ease::InExpo)
                .SetTarget(*this);
}

void GameView::OnDestroy() {
    _fade.Kill();
}
