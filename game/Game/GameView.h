#pragma once
// GameView: the top layer of the interface. It shows the player's money, plays the coin burst that
// carries a prize into that counter (crediting the money on the way), and owns the full-screen cover
// that hides the switch between the garage and a race. One per scene, reached as GameView::Instance().

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/reactive/Subscription.h"
#include "engine/tween/Tween.h"
#include "game/Vorlo/Utility/GenericSingleton.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class GameView : public Vorlo::Utility::GenericSingleton<GameView> {
public:
    // --- Authored.
    // The money counter; shows the money followed by " <sprite=0>" (the coin).
    engine::Ptr<engine::ui::Text> _money;
    // The full-screen cover. It should not take taps (raycast target off): a cover that is clear
    // must not swallow the taps meant for the screen below.
    engine::Ptr<engine::ui::Image> _overlay;
    // One flying coin, an interface element; made as a child of the view.
    engine::Template _moneyPrefab;

    // Covers the screen at once (alpha 1) and clears the cover over `duration` seconds, easing InExpo:
    // it stays nearly covered for most of the time and clears quickly at the end. While the cover is
    // fully on, a change of camera is cut to rather than blended, so the view does not fly from the
    // garage to the race (or back) where the player can see it.
    void Overlay(float duration);

    // The cover's opacity, 0 (clear) to 1 (covered).
    float OverlayAlpha() const { return _overlayAlpha; }

    // Credits `amount` one second from now and sends ten coins from `pos` (a point in the interface's
    // space) into the counter, each landing punching the counter. Bursts may overlap; each credits its
    // own amount once.
    void AddMoney(int amount, engine::Vec2 pos);

    // The counter's text for an amount.
    static std::string MoneyText(int amount);

protected:
    void Start() override;
    // The developer key "c" sends 100 through the coin burst.
    void Update() override;
    // Asks the camera brain for a cut while the cover is fully on.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void SetOverlayAlpha(float a);
    void SendCoin(engine::Vec2 pos);

    // From this opacity up the cover hides a camera change completely.
    static constexpr float kCoveredAlpha = 0.99f;

    float _overlayAlpha = 0.0f;
    engine::Tween _fade;
};
