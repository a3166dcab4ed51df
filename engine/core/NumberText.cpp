#include "engine/core/NumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>

// The C library's printf and strto* read and write in the "C" locale, which the game never changes.

namespace engine {

namespace {

// The text may hold a number for strto*: no leading space or '+' (which they would skip), and after
// an optional '-' something that starts a number.
bool PlainStart(std::string_view text, bool sign) {
    if (text.empty()) return false;
    if (text[0] == '-') {
        if (!sign) return false;
        text.remove_prefix(1);
    }
    return !text.empty() && text[0] != '-' && text[0] != '+' && !std::isspace(static_cast<unsigned char>(text[0]));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string ShortestText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";

    // The fewest significant digits that read back as the same float: digits * 10^scale. At each
    // length the correctly rounded text is the nearest one; when it misses (next to a power of two,
    // where the floats below lie closer together than those above) a neighbour of it may still hit.
    const float magnitude = std::fabs(value);
    auto readsBack = [magnitude](long long digits, int scale) {
        char text[40];
        std::snprintf(text, sizeof text, "%llde%d", digits, scale);
        return std::strtof(text, nullptr) == magnitude;
    };
    long long digits = 0;
    int scale = 0;
    for (int precision = 1; precision <= 9; ++precision) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, static_cast<double>(magnitude));
        // buf is d[.ddd]e(+|-)xx.
        const char* e = std::strchr(buf, 'e');
        long long rounded = 0;
        for (const char* c = buf; c != e; ++c) {
            if (IsDigit(*c)) rounded = rounded * 10 + (*c - '0');
        }
        scale = std::atoi(e + 1) - (precision - 1);
        if (precision == 9 || readsBack(rounded, scale)) {
            digits = rounded;
            break;
        }
        if (readsBack(rounded - 1, scale)) {
            digits = rounded - 1;
            break;
        }
        if (readsBack(rounded + 1, scale)) {
            digits = rounded + 1;
            break;
        }
    }
    while (digits != 0 && digits % 10 == 0) {
        digits /= 10;
        ++scale;
    }
    const std::string shortest = std::to_string(digits);
    const int count = static_cast<int>(shortest.size());
    const int exponent = digits == 0 ? 0 : scale + count - 1;

    std::string exp;
    exp += shortest[0];
    if (count > 1) exp += "." + shortest.substr(1);
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    exp += power;

    std::string plain;
    if (exponent >= count - 1) {
        // A whole number: written out in full its digits are as many as the padded shortest ones, and
        // the value's own digits are the nearest text of that length.
        char whole[64];
        std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(magnitude));
        plain = whole;
    } else if (exponent >= 0) {
        plain = shortest.substr(0, size_t(exponent) + 1) + "." + shortest.substr(size_t(exponent) + 1);
    } else {
        plain = "0." + std::string(size_t(-exponent - 1), '0') + shortest;
    }

    std::string text = std::signbit(value) ? "-" : "";
    text += plain.size() <= exp.size() ? plain : exp;
    return text;
}

bool ParseWhole(std::string_view text, long long& out) {
    if (!PlainStart(text, true) || !IsDigit(text[text[0] == '-' ? 1 : 0])) return false;
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const long long n = std::strtoll(s.c_str(), &end, 10);
    if (errno == ERANGE || end != s.c_str() + s.size()) return false;
    out = n;
    return true;
}

bool ParseWhole(std::string_view text, unsigned long long& out) {
    if (!PlainStart(text, false) || !IsDigit(text[0])) return false;
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const unsigned long long n = std::strtoull(s.c_str(), &end, 10);
    if (errno == ERANGE || end != s.c_str() + s.size()) return false;
    out = n;
    return true;
}

namespace {

// strtod and strtof also read hexadecimal ("0x1p3"), which decimal text never is.
bool DecimalStart(std::string_view text) {
    if (!PlainStart(text, true)) return false;
    if (text[0] == '-') text.remove_prefix(1);
    return !(text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'));
}

template <class T, class Read>
bool ReadDecimal(std::string_view text, T& out, Read read) {
    if (!DecimalStart(text)) return false;
    const std::string s(text);
    char* end = nullptr;
    errno = 0;
    const T v = read(s.c_str(), &end);
    if (end != s.c_str() + s.size()) return false;
    // Out of range: too large always; too small only when it reads as zero though the text is not.
    if (errno == ERANGE && (std::isinf(v) || v == 0)) return false;
    out = v;
    return true;
}

}  // namespace

bool ParseDecimal(std::string_view text, double& out) {
    return ReadDecimal(text, out, [](const char* s, char** end) { return std::strtod(s, end); });
}

bool ParseDecimal(std::string_view text, float& out) {
    return ReadDecimal(text, out, [](const char* s, char** end) { return std::strtof(s, end); });
}

}  // namespace engine
