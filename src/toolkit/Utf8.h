#pragma once

#include <string>
#include <string_view>

namespace tk {

// The first `count` characters (Unicode code points) of UTF-8 text.
std::string Utf8Prefix(std::string_view text, std::size_t count);
// The number of characters (Unicode code points) in UTF-8 text.
std::size_t Utf8Length(std::string_view text);

}  // namespace tk
