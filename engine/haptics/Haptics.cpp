/*
 * A pulse meets the switch first, then goes to every live recorder and last to the backend if one
 * is installed. All of them share one state for the whole process, which recorders join when
 * constructed and leave when destroyed.
 */
#include "engine/haptics/Haptics.h"

#include <algorithm>
#include <vector>

#include "engine/haptics/HapticsRecorder.h"

namespace engine {

namespace {
struct State {
    bool enabled = true;
    std::unique_ptr<HapticsBackend> backend;
    std::vector<HapticsRecorder*> recorders;
};
State& S() {
    // Built on first use, so it is ready even for a recorder constructed during static
    // initialization.
    static State s;
    return s;
}
}  // namespace

const char* HapticTypeName(HapticType type) {
    switch (type) {
        case HapticType::Medium: return "Medium";
        case HapticType::Heavy: return "Heavy";
    }
    return "?";
}

void Haptics::Pulse(HapticType type) {
    State& s = S();
    if (!s.enabled) {
        for (auto* r : s.recorders) ++r->suppressed_;
        return;
    }
    for (auto* r : s.recorders) r->pulses_.push_back(type);
    if (s.backend) s.backend->Pulse(type);
}

void Haptics::SetEnabled(bool enabled) { S().enabled = enabled; }
bool Haptics::Enabled() { return S().enabled; }

std::unique_ptr<HapticsBackend> Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    // After the swap the parameter owns the old backend; a caller that ignores the result destroys
    // it.
    std::swap(S().backend, backend);
    return backend;
}

HapticsBackend* Haptics::Backend() { return S().backend.get(); }

HapticsRecorder::HapticsRecorder() { S().recorders.push_back(this); }

// The list holds raw pointers, so a recorder must leave it before it dies or the next pulse would
// write to freed memory.
HapticsRecorder::~HapticsRecorder() { std::erase(S().recorders, this); }

size_t HapticsRecorder::Count(HapticType type) const {
    return size_t(std::count(pulses_.begin(), pulses_.end(), type));
}

void HapticsRecorder::Clear() {
    pulses_.clear();
    suppressed_ = 0;
}

}  // namespace engine
