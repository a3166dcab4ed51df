// The automation harness's script reader: any bytes as a script file's text. Reading and checking
// must refuse or accept, never crash, and a script that passes its check must be one the runner can
// take step by step.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/undercut/Harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    undercut::Json script;
    std::string why;
    if (!undercut::Harness::ReadScript(text, script, why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    std::string error;
    if (!undercut::Harness::CheckScript(script, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    // A checked script is an array of objects, each with its step's argument in place.
    if (!script.is_array()) std::abort();
    for (const auto& step : script)
        if (!step.is_object() || step.empty()) std::abort();
    return 0;
}
