#pragma once

#include <QString>
#include <optional>

#include "frontends/qt/gamepad/PadKey.h"

namespace tk::qt {

// Where the keys of a pad go: the game window, where the d-pad's sides are
// the arrow keys; a small window or message box, or a push button with the
// focus, where the d-pad moves the focus; or an open menu.
enum class PadPlace { Game, Dialog, Menu };

// A key as the keyboard delivers it to Qt.
struct PadStroke {
    int key;
    QString text;
    bool operator==(const PadStroke&) const = default;
};

// The key a pad key stands for in `place`: in the game the d-pad's left and
// right are the arrows (up and down move the focus, as the game has no use
// for those arrows), the south button is Enter and Start is `startKey`; in
// a dialog the d-pad moves the focus as Tab and Shift+Tab do and the south
// button presses the focused push button as Space does (Enter elsewhere);
// in a menu the d-pad is the arrows and the south button is Enter. None
// where the pad key stands for nothing.
std::optional<PadStroke> StrokeFor(gamepad::PadKey key, PadPlace place, bool onButton, const PadStroke& startKey);

}  // namespace tk::qt
