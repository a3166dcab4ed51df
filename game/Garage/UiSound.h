#pragma once
// The garage's interface click. The game's sound service installs what a click plays (the click
// effect with a random pitch); while none is installed a click is silent. Tests install a counter.

#include <functional>

namespace Garage {

struct UiSound {
    static inline std::function<void()> Click;

    static void PlayClick() {
        if (Click) Click();
    }
};

}  // namespace Garage
