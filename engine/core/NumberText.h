#pragma once
// Numbers to text and back, the same on every platform the game builds for: the text a float is
// written as (saves, content messages) and the numbers read from command lines.

#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

// The shortest text that reads back as exactly `value`: plain notation or exponent notation,
// whichever is shorter (plain on a tie); among texts of that length, the one nearest the value.
// "inf", "-inf" and "nan" for the values that are not finite.
std::string ShortestText(float value);

// Whole numbers: the whole text must be the number, an optional '-' then decimal digits (no
// spaces, no '+'). False when the text is not a number or when the number does not fit.
bool ParseWhole(std::string_view text, long long& out);
bool ParseWhole(std::string_view text, unsigned long long& out);

// Decimal numbers with an optional fraction and exponent, or inf / nan: the whole text, an optional
// '-', no spaces, no '+', no hexadecimal. False when the text is not a number or the number is out
// of the type's range.
bool ParseDecimal(std::string_view text, double& out);
bool ParseDecimal(std::string_view text, float& out);

// Any arithmetic type: whole numbers for the integer types, decimal numbers for the others. `out`
// is left alone on failure.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    static_assert(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>, "ParseNumber reads numbers");
    if constexpr (std::is_floating_point_v<T>) {
        return ParseDecimal(text, out);
    } else if constexpr (std::is_signed_v<T>) {
        long long n = 0;
        if (!ParseWhole(text, n) || n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(n);
        return true;
    } else {
        unsigned long long n = 0;
        if (!ParseWhole(text, n) || n > std::numeric_limits<T>::max()) return false;
        out = static_cast<T>(n);
        return true;
    }
}

}  // namespace engine
