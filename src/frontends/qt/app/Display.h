#pragma once

// Whether there is a display for the game's windows where Qt will look for
// one (QT_QPA_PLATFORM, or X11 then Wayland). Without one it says on
// standard error, in one line, what it tried and returns false, so the game
// ends with status 1 rather than with Qt's abort. With no X server but a
// Wayland compositor it picks Wayland for Qt.
bool FindDisplay();
