/*
 * Reads typed values out of a parsed JSON document and turns a mismatch into a ContentError that
 * names the file, the path of the value and the fault. A reader points at one JSON value without
 * owning it, so the document must outlive its readers. Stepping into a field or list item yields a
 * new reader with a longer path, such as "laps[2].time". The conversions check the kind and range
 * of the value before returning it, and the limit checks hand their argument back so that they can
 * wrap a read.
 */
#include "game/Content/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/NumberText.h"

namespace Content {

namespace {

// A float argument also lands here, widened to double; the cast back restores exactly the same
// float, so the text carries no digits from the widening.
std::string Number(double v) { return engine::ShortestText(static_cast<float>(v)); }

std::string Number(int v) { return std::to_string(v); }

// Returns -1 for anything but a hex digit, which AsColor uses as its validity test.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string DescribeKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "a list";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "a number";
        default: return "a value of an unknown kind";
    }
}

JsonReader::JsonReader(const Json& json, std::string file, std::string path)
    : json_(&json), file_(std::move(file)), path_(std::move(path)) {}

// Always throws, so callers rely on it to end the function and put no return after it.
void JsonReader::Fail(const std::string& fault) const { throw ContentError(file_, path_, fault); }

void JsonReader::RequireObject() const {
    if (!json_->is_object()) Fail("must be an object, not " + DescribeKind(*json_));
}

// A key holding null counts as present. On a value that is not an object the answer is false, not
// an error.
bool JsonReader::Has(std::string_view key) const {
    return json_->is_object() && json_->find(key) != json_->end();
}

JsonReader JsonReader::Field(std::string_view key) const {
    RequireObject();
    const std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
    const auto it = json_->find(key);
    // Thrown directly because Fail would report the path of the parent, not that of the absent
    // field.
    if (it == json_->end()) throw ContentError(file_, path, "missing");
    return JsonReader(*it, file_, path);
}

// Catches a misspelt optional field, which would otherwise silently take its fallback. Stops at
// the first unknown key.
void JsonReader::AllowOnly(std::initializer_list<std::string_view> known) const {
    RequireObject();
    for (auto it = json_->begin(); it != json_->end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
        const std::string path = path_.empty() ? it.key() : path_ + "." + it.key();
        throw ContentError(file_, path, "unknown field");
    }
}

void JsonReader::RequireArray() const {
    if (!json_->is_array()) Fail("must be a list, not " + DescribeKind(*json_));
}

std::size_t JsonReader::Size() const {
    RequireArray();
    return json_->size();
}

// The index is not checked: i must be below Size().
JsonReader JsonReader::Item(std::size_t i) const {
    RequireArray();
    return JsonReader((*json_)[i], file_, path_ + "[" + std::to_string(i) + "]");
}

std::vector<JsonReader> JsonReader::Items() const {
    std::vector<JsonReader> out;
    const std::size_t n = Size();
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(Item(i));
    return out;
}

void JsonReader::RequireSizeAtLeast(std::size_t n, std::string_view what) const {
    const std::size_t have = Size();
    if (have < n)
        Fail("needs at least " + std::to_string(n) + " " + std::string(what) + ", has " + std::to_string(have));
}

float JsonReader::AsFloat() const {
    if (!json_->is_number()) Fail("must be a number, not " + DescribeKind(*json_));
    const double v = json_->get<double>();
    // Tested as a double, before narrowing: 1e39 is finite here but exceeds the largest float,
    // about 3.4e38.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) Fail("must be a finite number");
    return static_cast<float>(v);
}

// Accepts -2147483647 to 2147483647, so the lowest int is refused. A number written 3.0 is stored
// as floating point and refused too, though its value is whole.
int JsonReader::AsInt() const {
    if (json_->is_number_integer()) {
        const auto limit = static_cast<long long>(std::numeric_limits<int>::max());
        // Compared as unsigned, since a value above the long long range could turn negative in a
        // signed comparison and pass.
        if (json_->is_number_unsigned()) {
            if (json_->get<unsigned long long>() > static_cast<unsigned long long>(limit)) Fail("is too large");
        } else {
            const long long v = json_->get<long long>();
            if (v > limit || v < -limit) Fail("is too large");
        }
        return json_->get<int>();
    }
    if (json_->is_number_float()) Fail("must be a whole number, not " + Number(json_->get<double>()));
    Fail("must be a whole number, not " + DescribeKind(*json_));
}

bool JsonReader::AsBool() const {
    if (!json_->is_boolean()) Fail("must be true or false, not " + DescribeKind(*json_));
    return json_->get<bool>();
}

std::string JsonReader::AsString() const {
    if (!json_->is_string()) Fail("must be a string, not " + DescribeKind(*json_));
    return json_->get<std::string>();
}

std::string JsonReader::AsName() const {
    std::string s = AsString();
    if (s.empty()) Fail("must not be empty");
    return s;
}

engine::Vec3 JsonReader::AsVec3() const {
    if (!json_->is_array() || json_->size() != 3) Fail("must be a list of three numbers [x, y, z]");
    return engine::Vec3(Item(0).AsFloat(), Item(1).AsFloat(), Item(2).AsFloat());
}

engine::Color JsonReader::AsColor() const {
    if (json_->is_string()) {
        const std::string s = json_->get<std::string>();
        // The size test comes first, so s[0] and the digit pairs read below exist.
        const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                            std::all_of(s.begin() + 1, s.end(), [](char c) { return HexDigit(c) >= 0; });
        if (!shaped) Fail("must be a colour \"#rrggbb\" or \"#rrggbbaa\", not \"" + s + "\"");
        // Joins two hex digits into 0 .. 255: in "#ff8000", byte(1) is 15 * 16 + 15 = 255, byte(3)
        // is 128 and byte(5) is 0. Without a fourth pair, alpha is 255.
        auto byte = [&](std::size_t at) { return HexDigit(s[at]) * 16 + HexDigit(s[at + 1]); };
        return engine::Rgba(byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 255);
    }
    if (!json_->is_array() || (json_->size() != 3 && json_->size() != 4))
        Fail("must be a colour: \"#rrggbb\" or a list [r, g, b] or [r, g, b, a] of 0 .. 1");
    // A list of three numbers leaves the fourth component as constructed here.
    engine::Color c(1.0f);
    for (std::size_t i = 0; i < json_->size(); ++i) {
        const JsonReader item = Item(i);
        // Both checks run on the item's own reader, so a fault names the component, such as "[1]",
        // and not the whole colour.
        c[static_cast<int>(i)] = item.Within(item.AsFloat(), 0.0f, 1.0f);
    }
    return c;
}

engine::Curve JsonReader::AsCurve() const {
    RequireSizeAtLeast(1, "key");
    std::vector<engine::Keyframe> keys;
    for (const JsonReader& k : Items()) {
        // Also rejects a key that is not an object, before the optional tangents are looked up.
        k.AllowOnly({"time", "value", "inTangent", "outTangent"});
        engine::Keyframe key;
        key.time = k.GetFloat("time");
        key.value = k.GetFloat("value");
        key.inTangent = k.GetFloat("inTangent", 0.0f);
        key.outTangent = k.GetFloat("outTangent", 0.0f);
        // Times must rise strictly: 0, 1, 1 fails at the third key. They are compared as floats,
        // so times that round to the same float count as equal.
        if (!keys.empty() && key.time <= keys.back().time)
            k.Field("time").Fail("must be later than the key before (" + Number(keys.back().time) + "), not " +
                                 Number(key.time));
        keys.push_back(key);
    }
    return engine::Curve(std::move(keys));
}

// The fallback applies only when the key is absent, and is returned unchecked.
float JsonReader::GetFloat(std::string_view key, float fallback) const {
    return Has(key) ? GetFloat(key) : fallback;
}

int JsonReader::GetInt(std::string_view key, int fallback) const { return Has(key) ? GetInt(key) : fallback; }

bool JsonReader::GetBool(std::string_view key, bool fallback) const {
    return Has(key) ? GetBool(key) : fallback;
}

float JsonReader::Above(float value, float limit) const {
    // Written as a negated comparison so that NaN fails; value <= limit would let it through. The
    // float checks below do the same.
    if (!(value > limit)) Fail("must be above " + Number(limit) + ", not " + Number(value));
    return value;
}

float JsonReader::AtLeast(float value, float limit) const {
    if (!(value >= limit)) Fail("must be at least " + Number(limit) + ", not " + Number(value));
    return value;
}

float JsonReader::Within(float value, float lo, float hi) const {
    if (!(value >= lo && value <= hi))
        Fail("must lie within " + Number(lo) + " .. " + Number(hi) + ", not " + Number(value));
    return value;
}

int JsonReader::AtLeast(int value, int limit) const {
    if (value < limit) Fail("must be at least " + Number(limit) + ", not " + Number(value));
    return value;
}

}  // namespace Content
