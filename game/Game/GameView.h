#pragma once
// GameView: the top layer of the interface. For now it owns only the full-screen cover that hides the
// switch between the garage and a race; the money counter and the coin burst join it later.
// One per scene, reached as GameView::Instance().

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/Vorlo/Utility/GenericSingleton.h"

namespace engine::ui {
class Image;
}

class GameView : public Vorlo::Utility::GenericSingleton<GameView> {
public:
    // --- Authored.
    // The full-screen cover. It should not take taps (raycast target off): a cover that is clear
    // must not swallow the taps meant for the screen below.
    engine::Ptr<engine::ui::Image> _overlay;

    // Covers the screen at once (alpha 1) and clears the cover over `duration` seconds, easing InExpo:
    // it stays nearly covered for most of the time and clears quickly at the end.
    void Overlay(float duration);

    // The cover's opacity, 0 (clear) to 1 (covered).
    float OverlayAlpha() const { return _overlayAlpha; }

protected:
    void OnDestroy() override;

private:
    void SetOverlayAlpha(float a);

    float _overlayAlpha = 0.0f;
    engine::Tween _fade;
};
