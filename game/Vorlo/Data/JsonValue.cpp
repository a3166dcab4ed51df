/*
 * Turns JSON values into text, and text of limited size back into values. ParseSaveDocument builds
 * on ParseLimited, which checks the size, then the nesting, then the syntax, so oversized or too
 * deep text never reaches the parser. A refusal comes back as nullopt with its reason in `fault`.
 */
#include "game/Vorlo/Data/JsonValue.h"

#include <cstdlib>

#include "engine/core/NumberText.h"

namespace Vorlo::Data {

// For 0.1f the text is "0.1", and the double read from it prints as 0.1; widening the float
// directly would print 0.10000000149011612.
Json JsonFloat(float value) {
    if (!std::isfinite(value)) return Json(nullptr);
    // The shortest text of the float, read as a double: the double's own shortest text is then that
    // same text, so the document prints what the float reads back from.
    return Json(std::strtod(engine::ShortestText(value).c_str(), nullptr));
}

std::string DumpCompact(const Json& j) {
    // The `replace` handler puts U+FFFD in place of invalid UTF-8, where the default would throw.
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

int NestingDepth(std::string_view text, int stopAt) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // For [{"a":"]"}] the result is 2, as the bracket in the string is skipped.
            if (++depth > deepest && (deepest = depth) >= stopAt) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<Json> ParseLimited(std::string_view text, std::string& fault) {
    if (text.size() > kMaxSaveBytes) {
        fault = "it is larger than " + std::to_string(kMaxSaveBytes / 1024) + " KB";
        return std::nullopt;
    }
    // Counting stops at 65, just enough to tell the permitted 64 from anything deeper.
    if (NestingDepth(text, kMaxSaveDepth + 1) > kMaxSaveDepth) {
        fault = "it is nested deeper than " + std::to_string(kMaxSaveDepth) + " levels";
        return std::nullopt;
    }
    // The last argument turns exceptions off; bad syntax yields a discarded value instead.
    Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
    if (parsed.is_discarded()) {
        fault = "it is not valid JSON";
        return std::nullopt;
    }
    return parsed;
}

std::optional<Json> ParseSaveDocument(std::string_view text, std::string& fault) {
    std::optional<Json> parsed = ParseLimited(text, fault);
    // Text such as [1] parses but is refused here.
    if (parsed && !parsed->is_object()) {
        fault = "it is not a JSON object";
        return std::nullopt;
    }
    return parsed;
}

}  // namespace Vorlo::Data
