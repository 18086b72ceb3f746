/*
 * Checks the JSON text that TraceText prints for a Json value: escaping of strings with repair of
 * bad UTF-8, the text of floats, and the order of an object's members. Each case is checked twice,
 * as a bare value and nested as a member name or inside an array, so a value prints the same
 * wherever it sits.
 */
#include <gtest/gtest.h>

#include <limits>

#include "script/Json.h"

using replay::Json;
using replay::TraceText;

TEST(Json, EscapesStringsAndKeepsUtf8)
{
    // Each row pairs raw bytes with the exact JSON text expected; a string_view given an explicit
    // length keeps its embedded NUL.
    struct Case {
        std::string_view text;
        std::string_view json;
    };
    for (auto [text, json] :
         {Case{"Kavrel\r\n\tE-mail", R"("Kavrel\r\n\tE-mail")"}, Case{"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
          Case{std::string_view("\x01\x1f\b\f\x7f", 5), "\"\\u0001\\u001f\\b\\f\x7f\""},
          Case{std::string_view("a\0b", 3), R"("a\u0000b")"}, Case{"Zoë €😀", "\"Zoë €😀\""},
          // Bytes that are no UTF-8 become U+FFFD: a lone lead, a stray
          // continuation, each byte of an overlong form or a surrogate, a
          // sequence cut short once.
          Case{"a\xC3", "\"a\xEF\xBF\xBD\""}, Case{"\x80z", "\"\xEF\xBF\xBDz\""},
          Case{"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
          Case{"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}, Case{"\xE2\x82z", "\"\xEF\xBF\xBDz\""}}) {
        EXPECT_EQ(TraceText(Json(std::string(text))), json) << text;
        // The same bytes used as a member name must be escaped exactly as a string value is.
        EXPECT_EQ(TraceText(Json{{std::string(text), 1}}), "{" + std::string(json) + ":1}") << "as a name";
    }
}

TEST(Json, PrintsFloatsAsTheShortestTextOfTheFloat)
{
    struct Case {
        float value;
        std::string_view json;
    };
    // A float holds 24 significant bits, so 2147483647.0f is stored as 2^31 and 16777217.0f as
    // 2^24; the text is that of the float held, not of the literal.
    for (auto [value, json] : {Case{4612.5f, "4612.5"}, Case{6180.0f, "6180"}, Case{-111.5f, "-111.5"},
                               Case{0.1f, "0.1"}, Case{2.2e9f, "2.2e+09"}, Case{1e5f, "1e+05"}, Case{0.0001f, "1e-04"},
                               Case{2147483647.0f, "2147483648"}, Case{16777217.0f, "16777216"}}) {
        EXPECT_EQ(TraceText(Json(value)), json) << value;
        EXPECT_EQ(TraceText(Json{{"a", Json::array({value})}}), R"({"a":[)" + std::string(json) + "]}") << value;
    }
    // Infinity and NaN have no JSON number form and print as null.
    EXPECT_EQ(TraceText(Json(std::numeric_limits<float>::infinity())), "null");
    EXPECT_EQ(TraceText(Json(std::numeric_limits<float>::quiet_NaN())), "null");
}

TEST(Json, KeepsMembersInTheirOrderWithoutSpaces)
{
    Json json{{"z", -3}, {"a", {true, nullptr, Json::object(), Json::array()}}, {"c", "x"}};
    // Names new to the object, set through operator[], go after the members it was built with, so
    // the output keeps insertion order, not name order.
    json["b"] = std::uint32_t{65535};
    json["t"] = std::int64_t{2147483648};
    EXPECT_EQ(TraceText(json), R"({"z":-3,"a":[true,null,{},[]],"c":"x","b":65535,"t":2147483648})");
}
