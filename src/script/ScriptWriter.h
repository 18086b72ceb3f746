#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolkit/Input.h"

namespace replay {

// Script lines, each without its newline, that the script reader reads back
// as the same command with the same numbers.

// `advance MS` lines for `milliseconds` (> 0) of virtual time: more than one
// when it is over the most a line may hold.
std::string AdvanceLines(std::int64_t milliseconds);

// The line of an input the game window (`mainWindow`) or a modal window
// took, or nothing when the script has no command for it there (a key on a
// modal window, which no handler takes).
std::optional<std::string> InputLine(const tk::Input& input, bool mainWindow);

// `frame FW FH`.
std::string FrameLine(tk::Single width, tk::Single height);

}  // namespace replay
