/*
 * Awake and both accessors go through Make, so whichever runs first builds the two values and
 * hooks them to the volume and the haptics.
 */
#include "game/Vorlo/Views/GameSettings.h"

#include "engine/audio/AudioListener.h"
#include "engine/haptics/Haptics.h"

namespace Vorlo::Views {

void GameSettings::Awake() {
    Make();
}

void GameSettings::Make() {
    // The sound value stands for all four members. Building them twice would destroy values that
    // callers hold by reference or pointer.
    if (_soundEnabled) return;
    _soundEnabled = std::make_unique<Vorlo::Data::SavableBool>("sound_enabled", true);
    _hapticEnabled = std::make_unique<Vorlo::Data::SavableBool>("haptic_enabled", true);
    _applySound =
        _soundEnabled->Subscribe([](const bool& on) { engine::AudioListener::SetVolume(on ? 1.0f : 0.0f); });
    _applyHaptic = _hapticEnabled->Subscribe([](const bool& on) { engine::Haptics::SetEnabled(on); });
}

Vorlo::Data::SavableBool& GameSettings::SoundEnabled() {
    Make();
    return *_soundEnabled;
}

Vorlo::Data::SavableBool& GameSettings::HapticEnabled() {
    Make();
    return *_hapticEnabled;
}

}  // namespace Vorlo::Views
