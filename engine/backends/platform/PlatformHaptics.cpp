#include "engine/backends/platform/PlatformHaptics.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page glue is JavaScript inside C++ (EM_ASM), whose $0 arguments clang would flag.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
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
