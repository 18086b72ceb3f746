/*
 * Turns the player's choice of stroke for a pad key into the Qt key and text a keyboard would
 * deliver for it.
 */
#include "frontends/qt/face/PadKeyMap.h"

namespace tk::qt {

std::optional<PadStroke> StrokeFor(player::PadKey key, PadPlace place, bool onButton, const PadStroke& startKey)
{
    switch (player::StrokeFor(key, place, onButton)) {
    case player::PadStroke::Left: return PadStroke{Qt::Key_Left, {}};
    case player::PadStroke::Right: return PadStroke{Qt::Key_Right, {}};
    case player::PadStroke::Up: return PadStroke{Qt::Key_Up, {}};
    case player::PadStroke::Down: return PadStroke{Qt::Key_Down, {}};
    // Keys that type a character carry it as text, as a keyboard does; arrows and Backtab carry
    // none.
    case player::PadStroke::Enter: return PadStroke{Qt::Key_Return, QStringLiteral("\r")};
    case player::PadStroke::Space: return PadStroke{Qt::Key_Space, QStringLiteral(" ")};
    case player::PadStroke::Forward: return PadStroke{Qt::Key_Tab, QStringLiteral("\t")};
    case player::PadStroke::Back: return PadStroke{Qt::Key_Backtab, {}};
    case player::PadStroke::Start: return startKey;
    case player::PadStroke::None: return std::nullopt;
    }
    // A value outside the enumeration gives no stroke.
    return std::nullopt;
}

}  // namespace tk::qt
