#pragma once

#include <string_view>

// The texts of the play controls, the same in every face that offers them:
// the items the program adds to the game window's Control menu (the key
// each shows after the tab) and the notice over a paused field.
namespace player {

inline constexpr std::string_view PauseCaption = "&Pause\tP";
inline constexpr std::string_view SoundCaption = "&Sound\tM";
inline constexpr std::string_view FullScreenCaption = "&Full Screen\tF11";
inline constexpr std::string_view PausedNotice = "Paused — press P";

}  // namespace player
