#pragma once

#include <QString>
#include <optional>

#include "player/PadKey.h"

namespace tk::qt {

using PadPlace = player::PadPlace;

// A key as the keyboard delivers it to Qt.
struct PadStroke {
    int key;
    QString text;
    bool operator==(const PadStroke&) const = default;
};

// The Qt key a pad key stands for in `place` (player::StrokeFor), Start
// standing for `startKey`; none where the pad key stands for nothing.
std::optional<PadStroke> StrokeFor(player::PadKey key, PadPlace place, bool onButton, const PadStroke& startKey);

}  // namespace tk::qt
