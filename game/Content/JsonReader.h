#pragma once
// JsonReader: a checked view of one value inside a content document. Every read states what it
// expects; anything else throws a ContentError naming the file, the path of the value
// ("cars[3].topSpeed") and the fault. Used by the content loader only.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/curve/Curve.h"
#include "game/Content/ContentError.h"

namespace Content {

using Json = nlohmann::ordered_json;

class JsonReader {
public:
    // `json` must outlive the reader and every reader made from it.
    JsonReader(const Json& json, std::string file, std::string path = {});

    const std::string& File() const { return file_; }
    const std::string& Path() const { return path_; }
    const Json& Raw() const { return *json_; }

    [[noreturn]] void Fail(const std::string& fault) const;

    // Objects. Fields are required unless read with a default.
    void RequireObject() const;
    bool Has(std::string_view key) const;
    JsonReader Field(std::string_view key) const;
    // Rejects any field not in `known`: a misspelt name would otherwise be silently ignored.
    void AllowOnly(std::initializer_list<std::string_view> known) const;

    // Arrays.
    void RequireArray() const;
    std::size_t Size() const;
    JsonReader Item(std::size_t i) const;
    std::vector<JsonReader> Items() const;
    void RequireSizeAtLeast(std::size_t n, std::string_view what) const;

    // Scalars: the value itself.
    float AsFloat() const;
    int AsInt() const;
    bool AsBool() const;
    std::string AsString() const;
    // A non-empty string.
    std::string AsName() const;
    // [x, y, z].
    engine::Vec3 AsVec3() const;
    // [r, g, b], [r, g, b, a] (each 0 .. 1), or "#rrggbb" / "#rrggbbaa".
    engine::Color AsColor() const;
    // A list of keys, each {"time", "value", "inTangent" (0), "outTangent" (0)}, times increasing.
    engine::Curve AsCurve() const;

    // Scalars by field.
    float GetFloat(std::string_view key) const { return Field(key).AsFloat(); }
    float GetFloat(std::string_view key, float fallback) const;
    int GetInt(std::string_view key) const { return Field(key).AsInt(); }
    int GetInt(std::string_view key, int fallback) const;
    bool GetBool(std::string_view key) const { return Field(key).AsBool(); }
    bool GetBool(std::string_view key, bool fallback) const;
    std::string GetString(std::string_view key) const { return Field(key).AsString(); }
    std::string GetName(std::string_view key) const { return Field(key).AsName(); }

    // Range checks on a number read from this value; they fail with the value in the message.
    float Above(float value, float limit) const;
    float AtLeast(float value, float limit) const;
    float Within(float value, float lo, float hi) const;
    int AtLeast(int value, int limit) const;

private:
    const Json* json_;
    std::string file_;
    std::string path_;
};

// "a string", "a number", ... for messages.
std::string DescribeKind(const Json& j);

}  // namespace Content
