#pragma once

#include <span>
#include <string_view>

namespace kavrel {

// The bytes of a file from resources/ that the build carries inside the
// program (pictures, bitmaps, icons), looked up by its file name; empty when
// there is no such file.
std::span<const unsigned char> EmbeddedFile(std::string_view name);

}  // namespace kavrel
