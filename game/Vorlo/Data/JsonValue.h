#pragma once
// The JSON form of saved values: how a value becomes compact JSON and how it is read back, with the
// kind checked. Floats are written as the shortest text that reads back as the same float ("10.0",
// "0.1", "-1.5e-07"), never as the longer text of the double they widen to.
//
// A record is saved through to_json/from_json functions for Json, found by argument-dependent lookup;
// write its float members with JsonFloat so they get the same short text:
//
//   void to_json(Json& j, const Lap& l) { j = {{"n", l.n}, {"t", JsonFloat(l.t)}}; }
//   void from_json(const Json& j, Lap& l) { j.at("n").get_to(l.n); j.at("t").get_to(l.t); }

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace Vorlo::Data {

// Keys keep the order in which they were first added.
using Json = nlohmann::ordered_json;

// A float as a JSON number with the shortest text that reads back as the same float. A float that is
// not finite has no JSON form and becomes null.
Json JsonFloat(float value);

// The JSON text of a value, compact, as a savable stores it.
std::string DumpCompact(const Json& j);
// The indented text of a whole document: two spaces per level, '\n' line ends, no final line end.
std::string DumpIndented(const Json& j);

// A short description of a JSON value for messages: its text, cut to a few dozen characters.
std::string Describe(const Json& j);

// Limits on saved text, so that a damaged or hostile file cannot stop the game: the game's own save is
// a few hundred bytes, a handful of keys one level deep.
constexpr std::size_t kMaxSaveBytes = 1 << 20;  // 1 MiB
constexpr int kMaxSaveDepth = 64;               // arrays and objects inside one another

// How deeply arrays and objects nest in `text` (brackets inside strings do not count), counting no
// further than `stopAt`. Linear in the text; needs no parse.
int NestingDepth(std::string_view text, int stopAt);

// JSON text within the limits above, parsed; nullopt with `fault` in plain words ("it is nested
// deeper than 64 levels") when it is too long, too deep or not JSON. Never throws.
std::optional<Json> ParseLimited(std::string_view text, std::string& fault);
// A whole save: as ParseLimited, and it must be a JSON object.
std::optional<Json> ParseSaveDocument(std::string_view text, std::string& fault);

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class U>
struct IsOptional<std::optional<U>> : std::true_type {};
}  // namespace detail

template <class T>
Json ToJson(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        return JsonFloat(value);
    } else if constexpr (detail::IsOptional<T>::value) {
        return value ? ToJson(*value) : Json(nullptr);
    } else {
        return Json(value);
    }
}

// Reads `out` from `j`. On a value of another kind (or out of range) returns false, leaves `out` as it
// was and says why in `fault` ("expected an integer").
template <class T>
bool FromJson(const Json& j, T& out, std::string& fault) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) {
            fault = "expected true or false";
            return false;
        }
        out = j.get<bool>();
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (j.is_number_integer()) {
            if (j.is_number_unsigned()) {
                auto u = j.get<unsigned long long>();
                if (u <= static_cast<unsigned long long>(std::numeric_limits<T>::max())) {
                    out = static_cast<T>(u);
                    return true;
                }
            } else {
                auto s = j.get<long long>();
                if (s >= static_cast<long long>(std::numeric_limits<T>::min()) &&
                    (s < 0 || static_cast<unsigned long long>(s) <=
                                  static_cast<unsigned long long>(std::numeric_limits<T>::max()))) {
                    out = static_cast<T>(s);
                    return true;
                }
            }
            fault = "the integer is out of range";
            return false;
        }
        if (j.is_number_float()) {
            // A whole number written with a decimal point still counts ("250.0").
            double d = j.get<double>();
            if (std::isfinite(d) && d == std::floor(d) && d >= double(std::numeric_limits<T>::min()) &&
                d <= double(std::numeric_limits<T>::max())) {
                out = static_cast<T>(d);
                return true;
            }
        }
        fault = "expected an integer";
        return false;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) {
            fault = "expected a number";
            return false;
        }
        double d = j.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            // Past the largest float by half a step or more, the value has no float to round to.
            const double limit = double(std::numeric_limits<float>::max()) + std::ldexp(1.0, 127 - 24);
            if (std::isfinite(d) && std::fabs(d) >= limit) {
                fault = "the number is out of range";
                return false;
            }
        }
        out = static_cast<T>(d);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) {
            fault = "expected a text";
            return false;
        }
        out = j.get<std::string>();
        return true;
    } else if constexpr (detail::IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        typename T::value_type inner{};
        if (!FromJson(j, inner, fault)) return false;
        out = std::move(inner);
        return true;
    } else {
        try {
            T parsed = j.template get<T>();
            out = std::move(parsed);
            return true;
        } catch (const Json::exception& e) {
            fault = e.what();
            return false;
        }
    }
}

}  // namespace Vorlo::Data
