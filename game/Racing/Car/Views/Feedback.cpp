#include "game/Racing/Car/Views/Feedback.h"

#include "engine/haptics/Haptics.h"

namespace Racing::Car::Views::Feedback {

void Tap() {
    // The click sound joins the pulse once the interface sounds are in.
    engine::Haptics::Pulse(engine::HapticType::Medium);
}

}  // namespace Racing::Car::Views::Feedback
