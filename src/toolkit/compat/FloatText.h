#pragma once

#include <string>
#include <string_view>
#include <system_error>

// Floats as text, the one place that writes and reads them. A standard
// library with floating-point std::to_chars and std::from_chars is used as
// it is; one without them (the WebAssembly build's) gets the portable
// versions below, which give the same text. They are built everywhere, so
// the tests hold them against the standard library's results.
namespace tk {

// The shortest text that reads back as the same float, in whichever of the
// fixed and exponent forms is shorter, fixed on a tie: std::to_chars(first,
// last, value) ("4612.5", "6180", "2.2e+09").
std::string ShortestText(float value);
// The same in the fixed form only: std::to_chars with chars_format::fixed
// ("2200000000").
std::string ShortestFixedText(float value);
// Reads [-]digits[.digits] as std::from_chars with chars_format::fixed:
// std::errc() and the nearest float, result_out_of_range, or
// invalid_argument for text of another shape.
std::errc ReadFixed(std::string_view text, float& value);

namespace portable {
std::string ShortestText(float value);
std::string ShortestFixedText(float value);
std::errc ReadFixed(std::string_view text, float& value);
}  // namespace portable

}  // namespace tk
