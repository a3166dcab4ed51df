#pragma once
// Texts the race screens share.

#include <string>

namespace Racing::Views {

// A place as the race screens write it: the number and its ordinal suffix raised, "2<sup>nd</sup>".
std::string PlaceText(int place);
// An amount of money followed by the money icon, "250 <sprite=0>".
std::string MoneyText(int amount);

}  // namespace Racing::Views
