#pragma once
// SettingsView: the settings drawer: a settings button with an icon that opens and closes two toggle
// buttons, sound and haptic feedback. Each toggle switches its feature for the whole game, shows an on
// or off icon and is saved (GameSettings holds the two values, shared with any other drawer). The
// drawer starts closed and is not saved: when the view first runs, its closing animation plays once.
// Opening scales the toggles up from nothing and turns the settings icon to -60 degrees in 0.25
// seconds; closing reverses it; a press during an animation stops it where it is and starts the
// other from its fixed start; the drawer runs on real time, so it opens in a paused race's menu too.
// The toggles play no click. Its subscriptions and handlers live with it.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/ReactiveProperty.h"
#include "engine/reactive/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/Vorlo/Data/SavableProperty.h"

namespace Vorlo::Views {

class SettingsView : public engine::Component {
public:
    static constexpr float kDrawerSeconds = 0.25f;
    static constexpr float kOpenAngle = -60.0f;

    // --- Authored.
    engine::ui::Sprite _soundOnSprite;
    engine::ui::Sprite _soundOffSprite;
    engine::ui::Sprite _hapticOnSprite;
    engine::ui::Sprite _hapticOffSprite;
    engine::Ptr<engine::ui::Button> _settingToggle;
    engine::Ptr<engine::ui::Button> _soundToggle;
    engine::Ptr<engine::ui::Button> _hapticToggle;
    engine::Ptr<engine::ui::Image> _soundIcon;
    engine::Ptr<engine::ui::Image> _hapticIcon;
    engine::Ptr<engine::ui::Image> _settingIcon;

    // Whether the drawer is open (not saved).
    bool SettingsOpen() const { return _settingsOpen.Value(); }

protected:
    void Start() override;

private:
    void Animate(bool open);

    engine::ReactiveProperty<bool> _settingsOpen{false};
    Vorlo::Data::SavableBool* _soundEnabled = nullptr;
    Vorlo::Data::SavableBool* _hapticEnabled = nullptr;
    engine::Subscription _sound;
    engine::Subscription _haptic;
    engine::Subscription _open;
    engine::Subscription _clicks[3];
};

}  // namespace Vorlo::Views
