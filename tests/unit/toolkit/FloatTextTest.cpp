/*
 * Checks tk::portable's float text against std::to_chars and std::from_chars. Formatting is
 * compared over several hundred thousand generated floats and the special values. Reading is
 * compared over decimals at the edges of rounding and range. Both tk::ReadFixed and the portable
 * reader must refuse anything other than a plain decimal and leave their output untouched.
 */
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "toolkit/compat/FloatText.h"

// The portable float text of the WebAssembly build must be the standard
// library's, character for character: every trace and recording holds it.
namespace {

// This is the shortest text that reads back to the same float. 64 characters are enough even for
// the fixed form of the largest float, which has 39 digits.
std::string StandardText(float value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

std::string StandardFixedText(float value)
{
    char text[64];
    return std::string(text, std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr);
}

// Floats where shortest text is hard to get right: every power of two (the
// interval around it is lopsided), the extremes, whole numbers past 2^24
// (the fixed form writes them exactly), halves and quarters of the twips the
// game uses, decimals of one to nine digits, and random bit patterns over
// the whole range.
std::vector<float> HardFloats()
{
    std::vector<float> values{0.0f,
                              -0.0f,
                              std::numeric_limits<float>::min(),
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::epsilon(),
                              1e-7f,
                              0.001f,
                              2.2e9f,
                              1e19f,
                              123456789.0f,
                              4612.5f,
                              -111.5f,
                              6180.0f};
    // The exponents run from the smallest subnormal power of two, 2^-149, to the largest, 2^127.
    // Each power is taken with its neighbours on both sides.
    for (int exponent = -149; exponent <= 127; ++exponent) {
        const float power = std::ldexp(1.0f, exponent);
        values.insert(values.end(), {power, std::nextafter(power, 0.0f), std::nextafter(power, INFINITY)});
    }
    // This gives halves from -10000 to 10000 and quarters from -5000 to 5000.
    for (int whole = -20000; whole <= 20000; ++whole)
        values.insert(values.end(), {static_cast<float>(whole) / 2, static_cast<float>(whole) / 4});
    for (double power = 10; power < 1e38; power *= 10) {
        for (const double factor : {1.0, 3.0, 7.0, 9.99999})
            values.push_back(static_cast<float>(power * factor));
    }
    // A fixed seed makes the same values come up on every run, so a reported mismatch can be
    // repeated.
    std::mt19937 random(20261213);
    for (int digits = 1; digits <= 9; ++digits) {
        // These are decimals with up to `digits` significant digits, read with strtof so they
        // round as the standard reader does. The smallest exponents fall into the subnormal range
        // or to zero.
        std::uniform_int_distribution<long long> mantissa(1, static_cast<long long>(std::pow(10, digits)) - 1);
        std::uniform_int_distribution<int> exponent(-45, 38);
        for (int i = 0; i < 10000; ++i) {
            const std::string text = std::to_string(mantissa(random)) + "e" + std::to_string(exponent(random));
            values.push_back(std::strtof(text.c_str(), nullptr));
        }
    }
    std::uniform_int_distribution<std::uint32_t> bits;
    for (int i = 0; i < 200000; ++i) {
        // Infinities and NaNs are skipped here and tested separately below.
        const float value = std::bit_cast<float>(bits(random));
        if (std::isfinite(value))
            values.push_back(value);
    }
    return values;
}

TEST(FloatText, PortableTextIsTheStandardLibrarys)
{
    int mismatches = 0;
    for (const float value : HardFloats()) {
        const std::string shortest = tk::portable::ShortestText(value);
        const std::string fixed = tk::portable::ShortestFixedText(value);
        if (shortest != StandardText(value) || fixed != StandardFixedText(value)) {
            ADD_FAILURE() << "bits " << std::bit_cast<std::uint32_t>(value) << ": portable " << shortest << " / "
                          << fixed << ", standard " << StandardText(value) << " / " << StandardFixedText(value);
            // The test stops after 20 mismatches to keep the report short.
            if (++mismatches == 20)
                return;
        }
    }
}

TEST(FloatText, SpecialValuesAsTheStandardWritesThem)
{
    for (const float value : {INFINITY, -INFINITY, NAN, -NAN}) {
        EXPECT_EQ(tk::portable::ShortestText(value), StandardText(value));
        EXPECT_EQ(tk::portable::ShortestFixedText(value), StandardFixedText(value));
    }
}

TEST(FloatText, PortableReadingIsTheStandardLibrarys)
{
    // "0." followed by 44 zeros gives texts near the smallest subnormal, about 1.4e-45. Half of
    // that is about 7.006e-46, so tiny+"07" (7e-46) must read as 0, and tiny+"071" must read as
    // the subnormal.
    const std::string tiny = "0." + std::string(44, '0');
    const std::vector<std::string> texts{"0",
                                         "-0",
                                         "0.0",
                                         "4612.5",
                                         "-111.5",
                                         "16777217",
                                         "0.1",
                                         "2147483647",
                                         "3.4028235677973366e38",
                                         "340282356779733661637539395458142568447",
                                         "340282356779733661637539395458142568448",
                                         "1" + std::string(45, '0'),
                                         tiny + "1",
                                         tiny + "07",
                                         tiny + "071",
                                         tiny + "00000000000001",
                                         "0." + std::string(100, '0')};
    for (const std::string& text : texts) {
        float portable = -1;
        float standard = -1;
        const std::errc portableResult = tk::portable::ReadFixed(text, portable);
        // Reading in the fixed format, from_chars would stop before an 'e' and report success on
        // the digits before it. A text with an exponent is therefore expected to fail, as
        // ReadFixed does.
        const std::errc standardResult =
            text.find('e') != std::string::npos
                ? std::errc::invalid_argument
                : std::from_chars(text.data(), text.data() + text.size(), standard, std::chars_format::fixed).ec;
        EXPECT_EQ(portableResult, standardResult) << text;
        // Comparing bits tells -0 from 0. On an error from_chars leaves standard at -1, so
        // ReadFixed must also leave its output unchanged.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(portable), std::bit_cast<std::uint32_t>(standard)) << text;
    }
}

TEST(FloatText, ReadsOnlyPlainDecimals)
{
    for (const std::string text :
         {"", "-", ".5", "5.", "+5", "1e5", " 5", "5 ", "0x10", "inf", "nan", "1.2.3", "--1"}) {
        float value = 7;
        EXPECT_EQ(tk::ReadFixed(text, value), std::errc::invalid_argument) << '"' << text << '"';
        EXPECT_EQ(tk::portable::ReadFixed(text, value), std::errc::invalid_argument) << '"' << text << '"';
        EXPECT_EQ(value, 7);
    }
}

}  // namespace
