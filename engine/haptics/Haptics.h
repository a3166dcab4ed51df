#pragma once
// Haptic feedback: short pulses of a few strengths, felt on the phone, and one switch for the whole
// game (the player's setting). A pulse asked for while the switch is off is dropped.
//
// The pulses reach a backend that the app installs (the web build vibrates); without one they go
// nowhere, which is what headless runs want. Tests watch them with a HapticsRecorder.

#include <memory>

namespace engine {

enum class HapticType {
    Medium,  // a tap's confirmation
    Heavy,   // an impact
};

const char* HapticTypeName(HapticType type);

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Pulse(HapticType type) = 0;
};

class Haptics {
public:
    static void Pulse(HapticType type);

    // On at start.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // Replaces the backend (null: none). Returns the one it replaced.
    static std::unique_ptr<HapticsBackend> SetBackend(std::unique_ptr<HapticsBackend> backend);
    static HapticsBackend* Backend();
};

}  // namespace engine
