#pragma once
// The garage's interface click: the click effect with a random pitch, from the scene's AudioManager.
// Tests may install a stand-in (Click) to count the clicks instead.

#include <functional>

#include "game/Game/AudioManager.h"

namespace Garage {

struct UiSound {
    static inline std::function<void()> Click;

    static void PlayClick() {
        if (Click)
            Click();
        else
            AudioManager::Instance().PlayFX(FXType::Click, true);
    }
};

}  // namespace Garage
