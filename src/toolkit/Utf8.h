#pragma once

#include <string>
#include <string_view>

// UTF-8, the text of every string in the program: one decoder, one encoder.
namespace tk {

// What NextCodePoint gives for bytes that are not well-formed UTF-8.
inline constexpr char32_t NotUtf8 = 0xFFFFFFFF;

// The code point starting at `pos`, moving `pos` past it. A byte that does
// not start a well-formed sequence (a stray continuation, an overlong form, a
// surrogate, a sequence cut short, beyond U+10FFFF) gives NotUtf8 and moves
// `pos` past that one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);
// Whether the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);
// Appends a code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

// The first `count` characters (Unicode code points) of UTF-8 text.
std::string Utf8Prefix(std::string_view text, std::size_t count);
// The number of characters (Unicode code points) in UTF-8 text.
std::size_t Utf8Length(std::string_view text);

}  // namespace tk
