/*
 * Plays the click sound and the haptic pulse together, so that callers share one tap response.
 */
#include "game/Racing/Car/Views/Feedback.h"

#include "engine/haptics/Haptics.h"
#include "game/Game/AudioManager.h"

namespace Racing::Car::Views::Feedback {

void Tap() {
    AudioManager::Instance().PlayFX(FXType::Click, true);
    engine::Haptics::Pulse(engine::HapticType::Medium);
}

}  // namespace Racing::Car::Views::Feedback
