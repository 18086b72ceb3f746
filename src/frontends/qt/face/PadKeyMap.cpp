#include "frontends/qt/face/PadKeyMap.h"

namespace tk::qt {

namespace {

using gamepad::PadKey;

const PadStroke Left{Qt::Key_Left, {}};
const PadStroke Right{Qt::Key_Right, {}};
const PadStroke Up{Qt::Key_Up, {}};
const PadStroke Down{Qt::Key_Down, {}};
const PadStroke Enter{Qt::Key_Return, QStringLiteral("\r")};
const PadStroke Space{Qt::Key_Space, QStringLiteral(" ")};
const PadStroke Forward{Qt::Key_Tab, QStringLiteral("\t")};
const PadStroke Back{Qt::Key_Backtab, {}};

}  // namespace

std::optional<PadStroke> StrokeFor(PadKey key, PadPlace place, bool onButton, const PadStroke& startKey)
{
    if (place == PadPlace::Game && onButton)
        place = PadPlace::Dialog;
    switch (key) {
    case PadKey::Left: return place == PadPlace::Dialog ? Back : Left;
    case PadKey::Right: return place == PadPlace::Dialog ? Forward : Right;
    case PadKey::Up: return place == PadPlace::Menu ? Up : Back;
    case PadKey::Down: return place == PadPlace::Menu ? Down : Forward;
    case PadKey::South: return place == PadPlace::Dialog && onButton ? Space : Enter;
    case PadKey::Start:
        if (place == PadPlace::Game)
            return startKey;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace tk::qt
