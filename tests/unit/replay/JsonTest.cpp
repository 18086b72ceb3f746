#include <gtest/gtest.h>

#include "replay/Json.h"

using replay::Json;

TEST(Json, EscapesStringsAndKeepsUtf8)
{
    struct Case {
        std::string_view text;
        std::string_view json;
    };
    for (auto [text, json] : {Case{"Kavrel\r\n\tE-mail", R"("Kavrel\r\n\tE-mail")"},
                              Case{"say \"hi\" \\ bye", R"("say \"hi\" \\ bye")"},
                              Case{std::string_view("\x01\x1f\b\f\x7f", 5), "\"\\u0001\\u001f\\b\\f\x7f\""},
                              Case{std::string_view("a\0b", 3), R"("a\u0000b")"},
                              Case{"Zoë €😀", "\"Zoë €😀\""},
                              // Bytes that are no UTF-8 (a lone lead, a stray continuation, an
                              // overlong form, a surrogate) each become U+FFFD.
                              Case{"a\xC3", "\"a\xEF\xBF\xBD\""},
                              Case{"\x80z", "\"\xEF\xBF\xBDz\""},
                              Case{"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
                              Case{"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}}) {
        EXPECT_EQ(Json().String(text).Text(), json) << text;
    }
}

TEST(Json, PrintsFloatsAsTheShortestTextOfTheFloat)
{
    struct Case {
        float value;
        std::string_view json;
    };
    for (auto [value, json] : {Case{4612.5f, "4612.5"}, Case{6180.0f, "6180"}, Case{-111.5f, "-111.5"},
                               Case{0.1f, "0.1"}, Case{2.2e9f, "2.2e+09"}, Case{2147483647.0f, "2147483648"},
                               Case{16777217.0f, "16777216"}}) {
        EXPECT_EQ(Json().Float(value).Text(), json) << value;
    }
    EXPECT_EQ(Json().Float(std::numeric_limits<float>::infinity()).Text(), "null");
}

TEST(Json, SeparatesMembersAndElements)
{
    Json json;
    json.BeginObject().Key("a").Integer(-3).Key("b").BeginArray().Bool(true).Null().BeginObject().EndObject();
    json.BeginArray().EndArray().EndArray().Key("c").String("x").EndObject();
    EXPECT_EQ(json.Text(), R"({"a":-3,"b":[true,null,{},[]],"c":"x"})");
}
