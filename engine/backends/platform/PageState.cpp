#include "engine/backends/platform/PageState.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::platform {

void PublishToPage(const char* key, double value) {
#ifdef __EMSCRIPTEN__
    // clang-format off
    EM_ASM({
        Module.undercutState = Module.undercutState || {};
        Module.undercutState[UTF8ToString($0)] = $1;
    }, key, value);
    // clang-format on
#else
    (void)key;
    (void)value;
#endif
}

}  // namespace engine::platform
