#pragma once

#include "toolkit/Numeric.h"

namespace tk {

// Twips, the coordinate unit of every window: 1440 per inch, 15 per logical
// pixel.
inline constexpr Single TwipsPerPixel = 15.0f;

}  // namespace tk
