#pragma once

namespace player {

// What a game controller's controls mean to the program: the four
// directions of the d-pad and the left stick, the south face button (A on
// one maker's pads, the cross on another's) and Start.
enum class PadKey { Left, Right, Up, Down, South, Start };
inline constexpr int PadKeyCount = static_cast<int>(PadKey::Start) + 1;

// A pad key going down or coming up.
struct PadEvent {
    PadKey key;
    bool down = true;
    bool operator==(const PadEvent&) const = default;
};

// Where the keys of a pad go: the game window; a small window or message
// box (or a push button of the game window with the focus), where the
// d-pad moves the focus; or an open menu.
enum class PadPlace { Game, Dialog, Menu };

// The key a pad key stands for, as each face names it: the arrows, Enter,
// Space, Tab (Forward) and Shift+Tab (Back), and the key the face gives
// Start in the game window (the pause key).
enum class PadStroke { None, Left, Right, Up, Down, Enter, Space, Forward, Back, Start };

// The key a pad key stands for in `place`: in the game the d-pad's left and
// right are the arrows (up and down move the focus, as the game has no use
// for those arrows), the south button is Enter and Start is the face's
// start key; in a dialog the d-pad moves the focus as Tab and Shift+Tab do
// and the south button presses the focused push button as Space does
// (Enter elsewhere); in a menu the d-pad is the arrows and the south button
// is Enter. None where the pad key stands for nothing.
PadStroke StrokeFor(PadKey key, PadPlace place, bool onButton);

}  // namespace player
