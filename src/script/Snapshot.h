#pragma once

#include <cstdint>

#include "script/Json.h"

class Program;

namespace replay {

// The "dump" event: the game's state, its window and the open modal window,
// at virtual time `now`.
Json Snapshot(const Program& program, std::int64_t now);

}  // namespace replay
