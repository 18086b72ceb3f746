#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace replay {

// One event of the trace. Object members keep the order they were added in,
// and numbers with a fraction are 32-bit floats, as the game holds its
// positions and sizes.
using Json =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// The event as one line of the trace, without spaces. A float is the
// shortest decimal that reads back as the same float (std::to_chars: 4612.5,
// 6180, 2.2e+09), null when it is not finite. Text is UTF-8 as it is, with
// quote, backslash and control characters escaped, and U+FFFD for each run
// of bytes that is not UTF-8.
std::string TraceText(const Json& value);

}  // namespace replay
