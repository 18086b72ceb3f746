#pragma once

#include <istream>

namespace tk {

// Standard input as a stream on which a failed read (a folder given as
// input, a device error) sets badbit with errno telling why, as libstdc++'s
// std::cin does; libc++'s (the WebAssembly build's) takes it for the end of
// the input.
std::istream& StandardInput();

}  // namespace tk
