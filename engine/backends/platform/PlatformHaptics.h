#pragma once
// The platform's haptics: the browser's vibration on the web (a phone buzzes; elsewhere it does
// nothing), and none natively, where MakePlatformHaptics returns null.

#include <memory>

#include "engine/haptics/Haptics.h"

namespace engine::platform {

std::unique_ptr<HapticsBackend> MakePlatformHaptics();

// Vibration lengths in milliseconds.
inline constexpr int kMediumPulseMs = 18;
inline constexpr int kHeavyPulseMs = 45;

}  // namespace engine::platform
