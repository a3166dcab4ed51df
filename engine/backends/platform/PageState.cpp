#include "engine/backends/platform/PageState.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page glue is JavaScript inside C++ (EM_ASM), whose $0 arguments clang would flag.
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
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
