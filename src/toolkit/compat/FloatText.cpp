#include "toolkit/compat/FloatText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace tk {

namespace {

// A finite float above zero as its shortest decimal: value = digits × 10^exponent,
// digits without trailing zeros.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

float ReadBack(const std::string& text)
{
    return std::strtof(text.c_str(), nullptr);
}

// The decimal of `count` significant digits nearest `value` (printf rounds
// exactly, an even last digit on a tie), if it reads back as `value`. Where
// the float's interval is not centred on it (at a power of two) a neighbour
// may read back instead; the interval holds at most one of them then.
bool NearestOfLength(float value, int count, Decimal& out)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", count - 1, static_cast<double>(value));
    std::string mantissa;
    const char* p = text;
    for (; *p != 'e'; ++p) {
        if (*p != '.')
            mantissa += *p;
    }
    const int exponent = std::atoi(p + 1) - (count - 1);
    const long long rounded = std::stoll(mantissa);
    for (const long long candidate : {rounded, rounded - 1, rounded + 1}) {
        if (candidate <= 0 || ReadBack(std::to_string(candidate) + "e" + std::to_string(exponent)) != value)
            continue;
        out.digits = std::to_string(candidate);
        out.exponent = exponent;
        while (out.digits.size() > 1 && out.digits.back() == '0') {
            out.digits.pop_back();
            ++out.exponent;
        }
        return true;
    }
    return false;
}

Decimal Shortest(float value)
{
    Decimal decimal;
    for (int count = 1; count < std::numeric_limits<float>::max_digits10; ++count) {
        if (NearestOfLength(value, count, decimal))
            return decimal;
    }
    NearestOfLength(value, std::numeric_limits<float>::max_digits10, decimal);
    return decimal;
}

std::string Scientific(const Decimal& decimal)
{
    std::string text(1, decimal.digits[0]);
    if (decimal.digits.size() > 1)
        text += "." + decimal.digits.substr(1);
    const int exponent = decimal.exponent + static_cast<int>(decimal.digits.size()) - 1;
    text += exponent < 0 ? "e-" : "e+";
    const std::string magnitude = std::to_string(std::abs(exponent));
    return text + (magnitude.size() < 2 ? "0" : "") + magnitude;
}

// In the fixed form a whole number is written exactly: of the texts of its
// length, that one is nearest.
std::string Fixed(float value, const Decimal& decimal)
{
    if (decimal.exponent >= 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    const int point = static_cast<int>(decimal.digits.size()) + decimal.exponent;
    if (point <= 0)
        return "0." + std::string(static_cast<std::size_t>(-point), '0') + decimal.digits;
    return decimal.digits.substr(0, static_cast<std::size_t>(point)) + "." +
           decimal.digits.substr(static_cast<std::size_t>(point));
}

// Zero, infinities and NaN as std::to_chars writes them; empty for the rest.
std::string Special(float value)
{
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value))
        return sign + "nan";
    if (std::isinf(value))
        return sign + "inf";
    if (value == 0)
        return sign + "0";
    return {};
}

template <class Form>
std::string Write(float value, Form form)
{
    if (std::string special = Special(value); !special.empty())
        return special;
    const float magnitude = std::abs(value);
    return (value < 0 ? "-" : "") + form(magnitude, Shortest(magnitude));
}

// [-]digits[.digits]
bool FixedShape(std::string_view text)
{
    std::size_t i = text.starts_with('-') ? 1 : 0;
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i == start)
        return false;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (i == fraction)
            return false;
    }
    return i == text.size();
}

}  // namespace

namespace portable {

std::string ShortestText(float value)
{
    return Write(value, [](float magnitude, const Decimal& decimal) {
        std::string fixed = Fixed(magnitude, decimal);
        std::string scientific = Scientific(decimal);
        return scientific.size() < fixed.size() ? scientific : fixed;
    });
}

std::string ShortestFixedText(float value)
{
    return Write(value, [](float magnitude, const Decimal& decimal) { return Fixed(magnitude, decimal); });
}

std::errc ReadFixed(std::string_view text, float& value)
{
    if (!FixedShape(text))
        return std::errc::invalid_argument;
    const float read = ReadBack(std::string(text));
    const bool underflow = read == 0 && text.find_first_of("123456789") != std::string_view::npos;
    if (std::isinf(read) || underflow)
        return std::errc::result_out_of_range;
    value = read;
    return std::errc();
}

}  // namespace portable

// Where the standard library writes and reads floats, it does.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

std::string ShortestText(float value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string ShortestFixedText(float value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

std::errc ReadFixed(std::string_view text, float& value)
{
    if (!FixedShape(text))
        return std::errc::invalid_argument;
    return std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed).ec;
}

#else

std::string ShortestText(float value)
{
    return portable::ShortestText(value);
}

std::string ShortestFixedText(float value)
{
    return portable::ShortestFixedText(value);
}

std::errc ReadFixed(std::string_view text, float& value)
{
    return portable::ReadFixed(text, value);
}

#endif

}  // namespace tk
