#pragma once

namespace tk::gamepad {

// What a game controller's controls mean to the program: the four
// directions of the d-pad and the left stick, the south face button (A on
// one maker's pads, the cross on another's) and Start.
enum class PadKey { Left, Right, Up, Down, South, Start };

// A pad key going down or coming up.
struct PadEvent {
    PadKey key;
    bool down = true;
    bool operator==(const PadEvent&) const = default;
};

}  // namespace tk::gamepad
