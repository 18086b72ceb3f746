/*
 * Checks tk's Byte, Integer and Long types and the CInt, CLng and Str conversions. CInt rounds
 * exact halves to even, and mixed arithmetic takes the wider type. A result outside its type's
 * range throws tk::RuntimeError numbered tk::Err::Overflow. ErrorOf turns that throw into a plain
 * number, with 0 meaning nothing was thrown.
 */
#include <gtest/gtest.h>

#include "toolkit/Numeric.h"

using tk::Byte;
using tk::Integer;
using tk::Long;

namespace {

// Any callable works; only tk::RuntimeError is caught, and other exceptions pass through.
int ErrorOf(auto&& expression)
{
    try {
        expression();
    } catch (const tk::RuntimeError& error) {
        return error.Number();
    }
    return 0;
}

}  // namespace

TEST(Numeric, RoundsHalvesToEven)
{
    struct Case {
        double value;
        int expected;
    };
    // Only exact halves go to even: 22.5 gives 22 and 67.5 gives 68, while 2.4999 and 2.5001 round
    // normally; -32768.5 goes to the even -32768, which still fits.
    for (auto [value, expected] :
         {Case{22.5, 22}, Case{67.5, 68}, Case{1000.5, 1000}, Case{1001.5, 1002}, Case{-0.5, 0}, Case{-1.5, -2},
          Case{-2.5, -2}, Case{2.4999, 2}, Case{2.5001, 3}, Case{32767.4, 32767}, Case{-32768.5, -32768}}) {
        EXPECT_EQ(tk::CInt(value).value(), expected) << value;
    }
}

TEST(Numeric, StageValuesGrowByHalfRoundedToEven)
{
    Integer step = 20;
    Integer points = 10;
    std::vector<int> steps{step.value()}, pointsSeen{points.value()};
    for (int stage = 2; stage <= 8; ++stage) {
        // Each stage adds half and rounds to even: 45 + 22.5 = 67.5 gives 68, and 15 + 7.5 = 22.5
        // gives 22.
        step = tk::CInt(step.value() + step.value() / 2.0);
        points = tk::CInt(points.value() + points.value() / 2.0);
        steps.push_back(step.value());
        pointsSeen.push_back(points.value());
    }
    EXPECT_EQ(steps, (std::vector<int>{20, 30, 45, 68, 102, 153, 230, 345}));
    EXPECT_EQ(pointsSeen, (std::vector<int>{10, 15, 22, 33, 50, 75, 112, 168}));
}

TEST(Numeric, OverflowRaisesError6)
{
    EXPECT_EQ(ErrorOf([] {
                  Byte b = 255;
                  Integer i = b + 1;
                  (void)i;
              }),
              0)
        << "Byte + literal is an Integer";
    // 256 fits the Integer that Byte + 1 yields, but assigning it to a Byte overflows; Byte + Byte
    // stays a Byte, so 300 overflows too.
    EXPECT_EQ(ErrorOf([] {
                  Byte b = 255;
                  Byte c = b + 1;
                  (void)c;
              }),
              tk::Err::Overflow);
    EXPECT_EQ(ErrorOf([] {
                  Byte a = 200, b = 100;
                  auto c = a + b;
                  (void)c;
              }),
              tk::Err::Overflow);
    EXPECT_EQ(ErrorOf([] {
                  Integer a = 32767;
                  auto c = a + 1;
                  (void)c;
              }),
              tk::Err::Overflow);
    EXPECT_EQ(ErrorOf([] {
                  Integer a = 300, b = 200;
                  auto c = a * b;
                  (void)c;
              }),
              tk::Err::Overflow);
    EXPECT_EQ(ErrorOf([] {
                  Long a = 300, b = 200;
                  auto c = a * b;
                  (void)c;
              }),
              0);
    EXPECT_EQ(ErrorOf([] {
                  Long a = 2147483647;
                  auto c = a + Integer(1);
                  (void)c;
              }),
              tk::Err::Overflow);
    // 32767.5 rounds to the even 32768, past Integer but inside Long; 2147483648.0 is just past
    // Long.
    EXPECT_EQ(ErrorOf([] { (void)tk::CInt(32767.5); }), tk::Err::Overflow);
    EXPECT_EQ(ErrorOf([] { (void)tk::CLng(32767.5); }), 0);
    EXPECT_EQ(ErrorOf([] { (void)tk::CLng(2147483648.0); }), tk::Err::Overflow);
}

TEST(Numeric, MixedArithmeticTakesTheWiderType)
{
    Long score = 100000;
    Integer shots = 1;
    Byte stage = 8;
    // 1 * 5 * 8 = 40, kept as Integer; adding it to a Long makes the total a Long.
    auto penalty = shots * 5 * stage;
    static_assert(std::is_same_v<decltype(penalty), Integer>);
    auto total = score + Integer(10) - penalty;
    static_assert(std::is_same_v<decltype(total), Long>);
    EXPECT_EQ(total.value(), 100000 + 10 - 40);
    EXPECT_EQ(tk::Str(Long(-5)), "-5");
}
