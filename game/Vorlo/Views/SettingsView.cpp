/*
 * Works through values rather than direct calls: a click flips a value, and that value's
 * subscription updates the icon or starts the animation. Start connects both ends, after fetching
 * from GameSettings the two shared values that the handlers reach by pointer. Buttons and icons
 * that are not set are skipped, so a drawer may lack some of them.
 */
#include "game/Vorlo/Views/SettingsView.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Transform.h"
#include "engine/haptics/Haptics.h"
#include "engine/tween/Tween.h"
#include "game/Vorlo/Views/GameSettings.h"

namespace Vorlo::Views {

void SettingsView::Start() {
    GameSettings& settings = GameSettings::Instance();
    _soundEnabled = &settings.SoundEnabled();
    _hapticEnabled = &settings.HapticEnabled();

    // A change made in another drawer arrives here too, so this icon follows it without a click of
    // its own.
    _sound = _soundEnabled->Subscribe([this](const bool& on) {
        engine::AudioListener::SetVolume(on ? 1.0f : 0.0f);
        if (auto* icon = _soundIcon.get()) icon->SetSprite(on ? _soundOnSprite : _soundOffSprite);
    });
    _haptic = _hapticEnabled->Subscribe([this](const bool& on) {
        engine::Haptics::SetEnabled(on);
        if (auto* icon = _hapticIcon.get()) icon->SetSprite(on ? _hapticOnSprite : _hapticOffSprite);
    });
    _open = _settingsOpen.Subscribe([this](const bool& open) { Animate(open); });

    if (auto* toggle = _soundToggle.get())
        _clicks[0] = toggle->OnClick().Subscribe(
            [this](const engine::Unit&) { _soundEnabled->SetValue(!_soundEnabled->Value()); });
    if (auto* toggle = _hapticToggle.get())
        _clicks[1] = toggle->OnClick().Subscribe(
            [this](const engine::Unit&) { _hapticEnabled->SetValue(!_hapticEnabled->Value()); });
    if (auto* toggle = _settingToggle.get())
        _clicks[2] = toggle->OnClick().Subscribe(
            [this](const engine::Unit&) { _settingsOpen.SetValue(!_settingsOpen.Value()); });
}

void SettingsView::Animate(bool open) {
    const engine::Vec3 shown(1.0f), gone(0.0f);
    for (engine::ui::Button* toggle : {_soundToggle.get(), _hapticToggle.get()}) {
        if (!toggle) continue;
        engine::Transform& t = toggle->transform();
        // Killed first, or the old and the new tween would both drive this transform's scale.
        engine::Tweens::Kill(t, false);
        // From sets the fixed start: pressed at scale 0.4 while opening, the toggle jumps to 1 and
        // shrinks from there to 0.
        engine::Tweens::Scale(t, open ? shown : gone, kDrawerSeconds)
            .From(open ? gone : shown)
            .SetEase(engine::Ease::InOutSine)
            .SetUnscaled();
    }
    if (auto* icon = _settingIcon.get()) {
        engine::Transform& t = icon->transform();
        engine::Tweens::Kill(t, false);
        const engine::Quat flat = engine::Euler(engine::Vec3(0.0f)),
                           turned = engine::Euler(engine::Vec3(0.0f, 0.0f, kOpenAngle));
        engine::Tweens::LocalRotate(t, open ? turned : flat, kDrawerSeconds)
            .From(open ? flat : turned)
            .SetEase(engine::Ease::InOutSine)
            .SetUnscaled();
    }
}

}  // namespace Vorlo::Views
