#pragma once

#include "player/KeyRepeat.h"

namespace tk::qt {

// The pace at which the keyboard repeats a held key on this desktop: on X11
// the X server's own (its XKB delay and interval, what `xset r rate` sets);
// elsewhere Qt's keyboard repeat rate after the usual half-second delay.
player::RepeatPace KeyboardRepeatPace();

}  // namespace tk::qt
