#pragma once

#include <array>
#include <string_view>

// The wave file of each sound effect, in the application folder.
inline constexpr std::array<std::string_view, 2> SoundEffectFiles = {
    "Mystery0.wav",  // 0: a shot hits a target
    "Mystery1.wav",  // 1: a shot is fired
};
