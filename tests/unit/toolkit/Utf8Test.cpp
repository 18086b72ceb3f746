/*
 * Checks the UTF-8 helpers: decoding one code point at a time, validating, encoding, and counting
 * or cutting text by code point rather than by byte. Malformed input decodes byte by byte, with
 * each bad byte giving one NotUtf8. So overlong forms, surrogates, values past 0x10FFFF, five-byte
 * leads and truncated sequences yield one marker per byte, and a good character after them still
 * decodes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "toolkit/Utf8.h"

using tk::NotUtf8;

namespace {

// Decodes the whole text by calling NextCodePoint until pos reaches the end. The loop ends only
// because each call advances pos by at least one byte, even on a bad byte.
std::vector<char32_t> Decode(std::string_view text)
{
    std::vector<char32_t> points;
    for (std::size_t pos = 0; pos < text.size();)
        points.push_back(tk::NextCodePoint(text, pos));
    return points;
}

}  // namespace

TEST(Utf8, DecodesWellFormedTextAndEachBadByteAlone)
{
    struct Case {
        std::string_view text;
        std::vector<char32_t> points;
    };
    const Case cases[] = {
        {"A\x7F", {'A', 0x7F}},
        {"\xC2\x80\xDF\xBF", {0x80, 0x7FF}},
        {"\xE0\xA0\x80\xEF\xBF\xBD", {0x800, 0xFFFD}},
        {"\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {0x10000, 0x10FFFF}},
        {"\x80z", {NotUtf8, 'z'}},
        {"\xC0\xAF", {NotUtf8, NotUtf8}},
        {"\xE0\x9F\xBF", {NotUtf8, NotUtf8, NotUtf8}},
        {"\xED\xA0\x80", {NotUtf8, NotUtf8, NotUtf8}},
        {"\xF4\x90\x80\x80", {NotUtf8, NotUtf8, NotUtf8, NotUtf8}},
        {"\xF8\x88\x80\x80\x80", {NotUtf8, NotUtf8, NotUtf8, NotUtf8, NotUtf8}},
        {"\xE2\x82", {NotUtf8, NotUtf8}},
        {"\xE2\x82z", {NotUtf8, NotUtf8, 'z'}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Decode(c.text), c.points) << c.text;
        // IsUtf8 must agree with the decoder: it is true exactly when no NotUtf8 appears among the
        // decoded points.
        EXPECT_EQ(tk::IsUtf8(c.text), std::find(c.points.begin(), c.points.end(), NotUtf8) == c.points.end()) << c.text;
    }
}

TEST(Utf8, EncodesEveryLengthAndDecodesItBack)
{
    // These are the lowest and highest code points of each encoded length, from one byte to four.
    for (char32_t cp : {0x00u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
        std::string text;
        tk::AppendUtf8(text, cp);
        std::size_t pos = 0;
        EXPECT_EQ(tk::NextCodePoint(text, pos), cp);
        // pos landing on the end shows the encoding wrote no extra bytes.
        EXPECT_EQ(pos, text.size()) << std::hex << static_cast<std::uint32_t>(cp);
    }
}

TEST(Utf8, CountsAndCutsByCharacter)
{
    // Six characters in twelve bytes: Z, o and the space take one byte each, ë two, € three and 😀
    // four.
    EXPECT_EQ(tk::Utf8Length("Zoë €😀"), 6u);
    EXPECT_EQ(tk::Utf8Prefix("Zoë €😀", 3), "Zoë");
    EXPECT_EQ(tk::Utf8Prefix("Zoë €😀", 6), "Zoë €😀");
    // A count above the length returns the whole text.
    EXPECT_EQ(tk::Utf8Prefix("Zoë", 10), "Zoë");
}
