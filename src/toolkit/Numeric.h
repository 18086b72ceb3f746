#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

#include "toolkit/RuntimeError.h"

// The language's numeric types. Byte, Integer and Long are overflow-checked:
// every result outside the type's range raises run-time error 6. Mixed
// arithmetic takes the wider of the two types, and a bare int literal counts
// as an Integer, so `HitCount + 1` is an Integer and assigning it back to the
// Byte checks the Byte's range. Single is the 32-bit float of every position.
namespace tk {

using Single = float;

template <class T>
class Checked;

using Byte = Checked<std::uint8_t>;
using Integer = Checked<std::int16_t>;
using Long = Checked<std::int32_t>;

// A whole number in the range of T, or run-time error 6 (Overflow).
template <class T>
constexpr T Narrow(long long value)
{
    if (value < std::numeric_limits<T>::min() || value > std::numeric_limits<T>::max())
        Raise(Err::Overflow);
    return static_cast<T>(value);
}

namespace detail {
template <class A, class B>
using Wider = std::conditional_t<(sizeof(A) >= sizeof(B)), A, B>;
}  // namespace detail

template <class T>
class Checked {
public:
    using value_type = T;

    constexpr Checked() = default;
    // From any integer (literals included): range-checked.
    template <class I, class = std::enable_if_t<std::is_integral_v<I>>>
    constexpr Checked(I value) : value_(Narrow<T>(static_cast<long long>(value)))
    {
    }
    // From another checked type: range-checked, as an assignment is.
    template <class U>
    constexpr Checked(Checked<U> other) : value_(Narrow<T>(other.value()))
    {
    }

    constexpr T value() const { return value_; }
    constexpr Single toSingle() const { return static_cast<Single>(value_); }

    constexpr Checked operator-() const { return Checked(-static_cast<long long>(value_)); }

private:
    T value_ = 0;
};

#define TK_CHECKED_OP(op)                                                                                              \
    template <class A, class B>                                                                                        \
    constexpr Checked<detail::Wider<A, B>> operator op(Checked<A> a, Checked<B> b)                                     \
    {                                                                                                                  \
        return Checked<detail::Wider<A, B>>(static_cast<long long>(a.value()) op b.value());                           \
    }                                                                                                                  \
    template <class A>                                                                                                 \
    constexpr Checked<detail::Wider<A, std::int16_t>> operator op(Checked<A> a, int b)                                 \
    {                                                                                                                  \
        return a op Integer(b);                                                                                        \
    }                                                                                                                  \
    template <class B>                                                                                                 \
    constexpr Checked<detail::Wider<std::int16_t, B>> operator op(int a, Checked<B> b)                                 \
    {                                                                                                                  \
        return Integer(a) op b;                                                                                        \
    }
TK_CHECKED_OP(+)
TK_CHECKED_OP(-)
TK_CHECKED_OP(*)
#undef TK_CHECKED_OP

#define TK_CHECKED_CMP(op)                                                                                             \
    template <class A, class B>                                                                                        \
    constexpr bool operator op(Checked<A> a, Checked<B> b)                                                             \
    {                                                                                                                  \
        return static_cast<long long>(a.value()) op static_cast<long long>(b.value());                                 \
    }                                                                                                                  \
    template <class A>                                                                                                 \
    constexpr bool operator op(Checked<A> a, int b)                                                                    \
    {                                                                                                                  \
        return static_cast<long long>(a.value()) op b;                                                                 \
    }
TK_CHECKED_CMP(==)
TK_CHECKED_CMP(!=)
TK_CHECKED_CMP(<)
TK_CHECKED_CMP(<=)
TK_CHECKED_CMP(>)
TK_CHECKED_CMP(>=)
#undef TK_CHECKED_CMP

// Round to the nearest integer, an exact half to the even neighbour
// (22.5 gives 22, 67.5 gives 68), as every conversion to an integer does.
inline double RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double fraction = value - floor;
    if (fraction > 0.5)
        return floor + 1;
    if (fraction < 0.5)
        return floor;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

template <class T>
Checked<T> RoundTo(double value)
{
    if (!std::isfinite(value))
        Raise(Err::Overflow);
    const double rounded = RoundHalfEven(value);
    if (rounded < static_cast<double>(std::numeric_limits<T>::min()) ||
        rounded > static_cast<double>(std::numeric_limits<T>::max()))
        Raise(Err::Overflow);
    return Checked<T>(static_cast<long long>(rounded));
}

// CInt and CLng: a fractional value converted to Integer or Long.
inline Integer CInt(double value)
{
    return RoundTo<std::int16_t>(value);
}
inline Long CLng(double value)
{
    return RoundTo<std::int32_t>(value);
}

// The decimal text of a number as captions show it: no leading zeros or
// blanks, a minus sign when negative.
template <class T>
std::string Str(Checked<T> value)
{
    return std::to_string(static_cast<long long>(value.value()));
}

}  // namespace tk
