#include "game/Vorlo/Data/JsonValue.h"

#include <cstdlib>

#include "engine/core/NumberText.h"

namespace Vorlo::Data {

Json JsonFloat(float value) {
    if (!std::isfinite(value)) return Json(nullptr);
    // The shortest text of the float, read as a double: the double's own shortest text is then that
    // same text, so the document prints what the float reads back from.
    return Json(std::strtod(engine::ShortestText(value).c_str(), nullptr));
}

std::string DumpCompact(const Json& j) {
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string DumpIndented(const Json& j) {
    return j.dump(2, ' ', false, Json::error_handler_t::replace);
}

std::string Describe(const Json& j) {
    std::string text = DumpCompact(j);
    constexpr size_t kMax = 60;
    if (text.size() > kMax) text = text.substr(0, kMax) + "...";
    return text;
}

}  // namespace Vorlo::Data
