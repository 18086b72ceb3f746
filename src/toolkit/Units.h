#pragma once

#include "toolkit/Numeric.h"

namespace tk {

// Twips, the coordinate unit of every window: 1440 per inch, 15 per logical
// pixel.
inline constexpr Single TwipsPerPixel = 15.0f;

// HIMETRIC, the unit of a control's saved extent: 2540 per inch.
inline constexpr double HimetricPerTwip = 2540.0 / 1440.0;

}  // namespace tk
