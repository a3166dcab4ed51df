#pragma once
// Records the haptic pulses played while it lives (after the on/off switch: what the player would
// feel) and counts those the switch dropped. The backend still gets every played pulse. Several
// recorders may live at once; each sees the pulses of its own lifetime.

#include <cstddef>
#include <vector>

#include "engine/haptics/Haptics.h"

namespace engine {

class HapticsRecorder {
public:
    HapticsRecorder();
    ~HapticsRecorder();
    HapticsRecorder(const HapticsRecorder&) = delete;
    HapticsRecorder& operator=(const HapticsRecorder&) = delete;

    const std::vector<HapticType>& Pulses() const { return pulses_; }
    size_t Count() const { return pulses_.size(); }
    size_t Count(HapticType type) const;
    // Pulses asked for while haptics were switched off.
    size_t Suppressed() const { return suppressed_; }
    void Clear();

private:
    friend class Haptics;
    std::vector<HapticType> pulses_;
    size_t suppressed_ = 0;
};

}  // namespace engine
