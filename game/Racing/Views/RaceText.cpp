/*
 * Builds the place and money strings as rich text, leaving the raised suffix and the icon to tags.
 */
#include "game/Racing/Views/RaceText.h"

#include "game/Vorlo/Utility/Utils.h"

namespace Racing::Views {

std::string PlaceText(int place) {
    return std::to_string(place) + "<sup>" + Vorlo::Utility::Utils::GetOrdinal(place) + "</sup>";
}

std::string MoneyText(int amount) { return std::to_string(amount) + " <sprite=0>"; }

}  // namespace Racing::Views
