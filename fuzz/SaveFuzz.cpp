// The save file as the store reads it: any bytes in the file's place. The parse must refuse or accept
// within its limits, never crash; an accepted document must read every key as every kind without
// fault and must print back to the same document.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/Vorlo/Data/JsonValue.h"

using namespace Vorlo::Data;

namespace {

template <class T>
void ReadAs(const Json& value) {
    T out{};
    std::string fault;
    FromJson(value, out, fault);
}

// A key read by every getter: as the plain value, and as a savable's JSON text inside a string.
void ReadEveryWay(const Json& value) {
    ReadAs<int>(value);
    ReadAs<float>(value);
    ReadAs<bool>(value);
    ReadAs<std::string>(value);
    if (value.is_string()) {
        std::string fault;
        if (std::optional<Json> inner = ParseLimited(value.get_ref<const std::string&>(), fault)) {
            ReadAs<int>(*inner);
            ReadAs<float>(*inner);
            ReadAs<bool>(*inner);
            ReadAs<std::string>(*inner);
        }
    }
    (void)Describe(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string fault;
    std::optional<Json> doc = ParseSaveDocument(text, fault);
    if (!doc) {
        if (fault.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) ReadEveryWay(it.value());
    // What the store writes back reads as the same document.
    const std::string written = DumpIndented(*doc);
    std::optional<Json> again = ParseSaveDocument(written, fault);
    if (!again) {
        // Indenting may carry a text near the size limit past it; nothing else may stop it reading back.
        if (fault.find("larger") == std::string::npos) std::abort();
        return 0;
    }
    if (DumpIndented(*again) != written) std::abort();
    return 0;
}
