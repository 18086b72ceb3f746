#pragma once

struct xcb_connection_t;

// Whether there is a display for the game's windows where Qt will look for
// one (QT_QPA_PLATFORM, or X11 then Wayland). Without one it says on
// standard error, in one line, what it tried and is false, so the game ends
// with status 1 rather than with Qt's abort. With no X server but a Wayland
// compositor it picks Wayland for Qt.
//
// The connection the check made to an X server stays open as long as this
// lives: an X server that resets when its last client leaves (Xvfb's
// default) would otherwise drop Qt's connection, made just after, in the
// middle of its reset. Keep it until Qt has connected.
class FoundDisplay {
public:
    FoundDisplay();
    ~FoundDisplay();
    FoundDisplay(const FoundDisplay&) = delete;
    FoundDisplay& operator=(const FoundDisplay&) = delete;

    explicit operator bool() const { return found_; }

private:
    bool found_ = false;
    xcb_connection_t* x11_ = nullptr;
};
