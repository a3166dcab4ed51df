#pragma once
// GameSettings: the player's sound and haptics switches, saved as "sound_enabled" and "haptic_enabled"
// (both on by default), and applied to the whole game: sound sets the listener's volume (1 on, 0 off),
// haptics the haptic feedback's switch. They are made and applied when the service is created, so
// the saved choice holds from the first frame on, before any screen shows; every settings drawer
// (the garage's, the pause menu's) shows and switches these same two values, so they never disagree.
// One per scene; the values live as long as the service.

#include <memory>

#include "game/Vorlo/Data/SavableProperty.h"
#include "game/Vorlo/Utility/GenericSingleton.h"

namespace Vorlo::Views {

class GameSettings : public Vorlo::Utility::GenericSingleton<GameSettings> {
public:
    Vorlo::Data::SavableBool& SoundEnabled();
    Vorlo::Data::SavableBool& HapticEnabled();

protected:
    void Awake() override;

private:
    void Make();

    std::unique_ptr<Vorlo::Data::SavableBool> _soundEnabled;
    std::unique_ptr<Vorlo::Data::SavableBool> _hapticEnabled;
    engine::Subscription _applySound;
    engine::Subscription _applyHaptic;
};

}  // namespace Vorlo::Views
