#pragma once

#include <cstdint>

namespace tk {

// A colour as &H00BBGGRR, red in the low byte. A value with the top bit set
// names a system colour.
using OleColor = std::uint32_t;

constexpr OleColor RGB(int red, int green, int blue)
{
    return static_cast<OleColor>(red & 0xFF) | (static_cast<OleColor>(green & 0xFF) << 8) |
           (static_cast<OleColor>(blue & 0xFF) << 16);
}

inline constexpr OleColor vbButtonFace = 0x8000000F;
inline constexpr OleColor vbWindowBackground = 0x80000005;
inline constexpr OleColor vbWindowText = 0x80000008;

constexpr bool IsSystemColor(OleColor color)
{
    return (color & 0x80000000u) != 0;
}

// The plain &H00BBGGRR value a colour shows as; system colours take the
// classic desktop scheme (button face light grey, window white, text black).
constexpr OleColor ResolveColor(OleColor color)
{
    if (!IsSystemColor(color))
        return color & 0x00FFFFFF;
    switch (color & 0xFF) {
    case 0x05: return RGB(255, 255, 255);
    case 0x0F: return RGB(240, 240, 240);
    default: return RGB(0, 0, 0);
    }
}

constexpr int RedOf(OleColor c)
{
    return static_cast<int>(c & 0xFF);
}
constexpr int GreenOf(OleColor c)
{
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int BlueOf(OleColor c)
{
    return static_cast<int>((c >> 16) & 0xFF);
}

}  // namespace tk
