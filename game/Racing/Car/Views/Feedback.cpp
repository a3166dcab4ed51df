#include "game/Racing/Car/Views/Feedback.h"

namespace Racing::Car::Views::Feedback {

void Tap() {
    // Placeholder: the click sound and the pulse join when the sound effects and haptics are in.
}

}  // namespace Racing::Car::Views::Feedback
