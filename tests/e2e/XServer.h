#pragma once

#include <QImage>
#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

struct _XDisplay;

// What the X server knows, asked as a pager or a screenshot tool asks it.
namespace e2e {

using XWindow = unsigned long;

class XServer {
public:
    // Connects to `display`; throws when it cannot.
    explicit XServer(const QString& display);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // Waits for the display to accept connections: true once it does.
    static bool WaitForDisplay(const QString& display, int timeoutMs);

    // A window manager has announced itself on the root window.
    bool WindowManagerRunning();
    QSize ScreenSize();

    // The windows the window manager manages, oldest first.
    std::vector<XWindow> ManagedWindows();
    std::optional<long> Pid(XWindow window);
    // The window the manager has given the keyboard to, if any.
    std::optional<XWindow> ActiveWindow();
    QString Title(XWindow window);
    std::optional<XWindow> TransientFor(XWindow window);
    bool Viewable(XWindow window);
    // The window's own area in root coordinates, without the manager's frame.
    QRect Geometry(XWindow window);
    // The manager's frame around it: left, top, right, bottom.
    std::optional<QMargins> FrameExtents(XWindow window);
    // The window's _NET_WM_ICON: width, height, then ARGB pixels, for each
    // size it offers.
    std::vector<unsigned long> IconData(XWindow window);
    std::vector<QString> States(XWindow window);
    // The names of the atoms in a window's property, such as
    // _NET_WM_WINDOW_TYPE or _NET_WM_ALLOWED_ACTIONS.
    std::vector<QString> AtomNames(XWindow window, const char* property);
    // The smallest and largest size the window asks for (WM_NORMAL_HINTS),
    // when it gives both.
    struct SizeLimits {
        QSize min, max;
    };
    std::optional<SizeLimits> SizeHints(XWindow window);
    // The window's _MOTIF_WM_HINTS: which of the functions and decorations
    // fields count, then each as bits (minimise 1 << 5 and maximise 1 << 6
    // among the decorations; minimise 1 << 3 and maximise 1 << 4 among the
    // functions).
    struct MotifHints {
        unsigned long flags, functions, decorations;
    };
    std::optional<MotifHints> Motif(XWindow window);

    // The screen as shown, in root coordinates (the pointer is not in it).
    QImage Grab(const QRect& area);
    QImage GrabScreen() { return Grab(QRect(QPoint(0, 0), ScreenSize())); }

    struct Cursor {
        QImage image;
        int opaquePixels = 0;
    };
    // The pointer's picture as the server shows it now.
    Cursor PointerImage();

private:
    unsigned long Intern(const char* name);
    std::vector<unsigned long> Cardinals(XWindow window, const char* property, unsigned long type);

    ::_XDisplay* display_ = nullptr;
};

}  // namespace e2e
