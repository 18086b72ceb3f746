#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "toolkit/PropertyBag.h"
#include "toolkit/RuntimeError.h"

namespace {

// What a conversion gives: a value, or the number of the error it raises.
struct Reading {
    long long value = 0;
    int error = 0;
    bool operator==(const Reading&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Reading& reading)
{
    return reading.error ? out << "error " << reading.error : out << reading.value;
}

Reading Value(long long value)
{
    return {value, 0};
}
const Reading Overflow{0, tk::Err::Overflow};
const Reading Mismatch{0, tk::Err::TypeMismatch};

template <class Convert>
Reading Read(Convert convert, const std::string& text)
{
    try {
        return Value(convert(tk::Variant{text}));
    } catch (const tk::RuntimeError& error) {
        return {0, error.Number()};
    }
}

}  // namespace

// A number a saved design holds as text reads as its numeral says: blanks,
// one sign and digits. Found by fuzzing the sprite's property bag: twenty
// digits read as 0, and "+-5" as -5.
TEST(TextNumerals, ReadAsTheNumeralSays)
{
    struct Case {
        const char* text;
        Reading asLong;
        Reading asInteger;
    };
    const Case cases[] = {
        {" 12 ", Value(12), Value(12)},
        {"+7", Value(7), Value(7)},
        {"-32768", Value(-32768), Value(-32768)},
        {"000042", Value(42), Value(42)},
        {"40000", Value(40000), Overflow},
        {"2147483648", Overflow, Overflow},
        {"99999999999999999999", Overflow, Overflow},
        {"-99999999999999999999", Overflow, Overflow},
        {"+-5", Mismatch, Mismatch},
        {"-+5", Mismatch, Mismatch},
        {"--5", Mismatch, Mismatch},
        {"- 5", Mismatch, Mismatch},
        {"+", Mismatch, Mismatch},
        {"", Mismatch, Mismatch},
        {"1e3", Mismatch, Mismatch},
        {"99999999999999999999x", Mismatch, Mismatch},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(tk::ToLong, c.text), c.asLong) << "'" << c.text << "' as a Long";
        EXPECT_EQ(Read(tk::ToInteger, c.text), c.asInteger) << "'" << c.text << "' as an Integer";
    }
}
