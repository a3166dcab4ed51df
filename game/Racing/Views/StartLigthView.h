#pragma once
// StartLigthView: the start lights. The panel waits above the screen, drops in, lights its lamps red
// one by one, turns them all green at the moment the race starts and slides out again. Driven once per
// race by the installer; its timer and tweens are bound to the view and run on game time, so a paused
// game holds them.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Racing::Views {

class StartLigthView : public engine::Component {
public:
    // The panel's height while it waits above the visible area.
    static constexpr float kHiddenY = 1000.0f;

    // --- Authored.
    // The lamps, in the order they light up.
    std::vector<engine::Ptr<engine::ui::Image>> _lights;
    engine::Color _gray{0.25f, 0.25f, 0.25f, 1.0f};
    engine::Color _red{0.9f, 0.1f, 0.1f, 1.0f};
    engine::Color _green{0.1f, 0.85f, 0.2f, 1.0f};

    // Runs the sequence so that the lamps turn green `duration` seconds from now.
    void StartLights(float duration);

    // Lamps lit red so far in the running sequence.
    int LitCount() const { return _i; }
    // The lamps have turned green.
    bool IsGreen() const { return _isGreen; }

protected:
    void Awake() override;

private:
    void Tick();

    engine::Ptr<engine::ui::RectTransform> _rect;
    int _i = 0;
    bool _isGreen = false;
};

}  // namespace Racing::Views
