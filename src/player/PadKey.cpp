/*
 * Maps a pad key to the key stroke it stands for, according to where the pad's input goes.
 */
#include "player/PadKey.h"

namespace player {

PadStroke StrokeFor(PadKey key, PadPlace place, bool onButton)
{
    // A push button with the focus in the game window treats the pad as a dialog does. The d-pad
    // then moves the focus, and South gives Space.
    if (place == PadPlace::Game && onButton)
        place = PadPlace::Dialog;
    switch (key) {
    case PadKey::Left: return place == PadPlace::Dialog ? PadStroke::Back : PadStroke::Left;
    case PadKey::Right: return place == PadPlace::Dialog ? PadStroke::Forward : PadStroke::Right;
    case PadKey::Up: return place == PadPlace::Menu ? PadStroke::Up : PadStroke::Back;
    case PadKey::Down: return place == PadPlace::Menu ? PadStroke::Down : PadStroke::Forward;
    case PadKey::South: return place == PadPlace::Dialog && onButton ? PadStroke::Space : PadStroke::Enter;
    case PadKey::Start: return place == PadPlace::Game ? PadStroke::Start : PadStroke::None;
    }
    return PadStroke::None;
}

}  // namespace player
