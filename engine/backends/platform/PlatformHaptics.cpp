#include "engine/backends/platform/PlatformHaptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::platform {

#ifdef __EMSCRIPTEN__
namespace {
class VibrationHaptics : public HapticsBackend {
public:
    void Pulse(HapticType type) override {
        int ms = type == HapticType::Heavy ? kHeavyPulseMs : kMediumPulseMs;
        // clang-format off
        EM_ASM({
            Module.undercutPulses = (Module.undercutPulses || 0) + 1;
            if (navigator.vibrate) { try { navigator.vibrate($0); } catch (e) {} }
        }, ms);
        // clang-format on
    }
};
}  // namespace

std::unique_ptr<HapticsBackend> MakePlatformHaptics() { return std::make_unique<VibrationHaptics>(); }
#else
std::unique_ptr<HapticsBackend> MakePlatformHaptics() { return nullptr; }
#endif

}  // namespace engine::platform
