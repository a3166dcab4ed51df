#pragma once
// FXType: the interface's short sounds, played through AudioManager::PlayFX.

#include <string_view>

enum class FXType {
    Click = 0,       // every button tap, always at a random pitch
    Finish = 1,      // the grid screen coming up, the player's car finishing
    RedLight = 2,    // a start lamp turning red
    GreenLight = 3,  // the start lamps turning green
    PitWork = 4,     // a wheel changed on the player's car in its box
};

// The member's name ("Click"), for messages.
std::string_view ToString(FXType fx);
