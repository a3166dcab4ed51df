#pragma once
// SettingsDrawer: builds the settings drawer (a SettingsView) under any screen: a round settings
// button with its gear, and the sound and haptics toggles that open out of it. Used by the garage's
// top bar; the race's pause menu can host one the same way.
//
//   Scenes::BuildSettingsDrawer(parent, {.anchor = Kit::kTopLeft, .position = {40, -40}});

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/Vorlo/Views/SettingsView.h"

namespace Scenes {

struct SettingsDrawerLayout {
    // Where the settings button sits in its parent: the anchor (also its pivot) and the offset.
    engine::Vec2 anchor{0.0f, 1.0f};
    engine::Vec2 position{40.0f, -40.0f};
    // The side the toggles open towards, as a unit step: (0, -1) below the button, (1, 0) right of it.
    engine::Vec2 opens{0.0f, -1.0f};
    // The buttons' size (at least a thumb's) and the gap between them.
    float size = 130.0f;
    float gap = 20.0f;
};

// The drawer, named "Settings" under `parent`; its buttons are "Settings/Toggle", "Settings/Sound"
// and "Settings/Haptic".
Vorlo::Views::SettingsView& BuildSettingsDrawer(engine::GameObject& parent,
                                                const SettingsDrawerLayout& layout = {});

}  // namespace Scenes
