/*
 * Answers questions about the X server over one Xlib connection per object. Window properties of
 * 32-bit items all go through Cardinals, which reads them in chunks; the callers then pick out
 * PIDs, windows, margins or atom names. Grab copies part of the root window into an opaque QImage,
 * and PointerImage reads the pointer through XFixes. Xlib errors are ignored for the whole
 * process, so a request about a vanished window fails with an empty or false result instead of
 * ending the program.
 */
#include "XServer.h"

#include <QElapsedTimer>
#include <QThread>
#include <cstring>
#include <stdexcept>

// Xlib's macros (Bool, None, Status) clash with Qt's headers: it comes last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

namespace e2e {

namespace {

// A server error (a window gone between two requests) is an answer, not a
// reason to end the test program.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

XServer::XServer(const QString& display)
{
    // The handler is process-wide and installed before connecting. Xlib's default handler would
    // print the error and exit the test program.
    XSetErrorHandler(IgnoreErrors);
    display_ = XOpenDisplay(display.toLocal8Bit().constData());
    if (!display_)
        throw std::runtime_error("cannot connect to the X server at " + display.toStdString());
}

XServer::~XServer()
{
    if (display_)
        XCloseDisplay(display_);
}

bool XServer::WaitForDisplay(const QString& display, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Polls every 50 ms and opens a probe connection each time; a timeout of zero or less returns
    // false without trying.
    while (clock.elapsed() < timeoutMs) {
        if (Display* probe = XOpenDisplay(display.toLocal8Bit().constData())) {
            XCloseDisplay(probe);
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

unsigned long XServer::Intern(const char* name)
{
    // With only_if_exists False, an unknown name is created as a new atom, so this never returns
    // None for a valid name.
    return XInternAtom(display_, name, False);
}

std::vector<unsigned long> XServer::Cardinals(XWindow window, const char* property, unsigned long type)
{
    std::vector<unsigned long> values;
    long offset = 0;
    for (;;) {
        ::Atom actualType = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // The offset and length are counted in 32-bit units, 1 << 16 units per request. A missing
        // property reports format 0, which leaves the result empty.
        if (XGetWindowProperty(display_, window, Intern(property), offset, 1 << 16, False, type, &actualType, &format,
                               &count, &after, &data) != Success)
            break;
        if (format == 32) {
            // Xlib hands 32-bit items over as longs.
            auto* items = reinterpret_cast<unsigned long*>(data);
            values.insert(values.end(), items, items + count);
            // For format 32 each item is one 32-bit unit, so the item count is also the offset
            // step.
            offset += static_cast<long>(count);
        }
        if (data)
            XFree(data);
        // Stops at the end of the property, or when its items are not 32 bits wide, since only
        // those are collected.
        if (format != 32 || after == 0)
            break;
    }
    return values;
}

bool XServer::WindowManagerRunning()
{
    // Only the property's presence is checked, not whether the window it names still exists.
    return !Cardinals(DefaultRootWindow(display_), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW).empty();
}

QSize XServer::ScreenSize()
{
    return {DisplayWidth(display_, DefaultScreen(display_)), DisplayHeight(display_, DefaultScreen(display_))};
}

std::vector<XWindow> XServer::ManagedWindows()
{
    const auto list = Cardinals(DefaultRootWindow(display_), "_NET_CLIENT_LIST", XA_WINDOW);
    return {list.begin(), list.end()};
}

std::optional<long> XServer::Pid(XWindow window)
{
    const auto pid = Cardinals(window, "_NET_WM_PID", XA_CARDINAL);
    if (pid.empty())
        return std::nullopt;
    return static_cast<long>(pid.front());
}

std::optional<XWindow> XServer::ActiveWindow()
{
    const auto active = Cardinals(DefaultRootWindow(display_), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    // A value of None in _NET_ACTIVE_WINDOW means the manager has given the keyboard to no window.
    if (active.empty() || active.front() == None)
        return std::nullopt;
    return active.front();
}

QString XServer::Title(XWindow window)
{
    ::Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    QString title;
    // A single request for up to 1024 units (4096 bytes), so a longer title comes back cut short.
    // A title that is missing or not UTF8_STRING with 8-bit items gives an empty string.
    if (XGetWindowProperty(display_, window, Intern("_NET_WM_NAME"), 0, 1024, False, Intern("UTF8_STRING"), &actualType,
                           &format, &count, &after, &data) == Success &&
        data && format == 8)
        title = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
    if (data)
        XFree(data);
    return title;
}

std::optional<XWindow> XServer::TransientFor(XWindow window)
{
    ::Window owner = None;
    if (XGetTransientForHint(display_, window, &owner) && owner != None)
        return owner;
    return std::nullopt;
}

bool XServer::Viewable(XWindow window)
{
    XWindowAttributes attributes;
    // IsViewable needs the window and all its ancestors to be mapped; a failed request, such as
    // one for a window that is gone, gives false.
    return XGetWindowAttributes(display_, window, &attributes) && attributes.map_state == IsViewable;
}

QRect XServer::Geometry(XWindow window)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_, window, &attributes))
        return {};
    int x = 0, y = 0;
    ::Window child = None;
    // Translating the window's own origin (0, 0) to root coordinates gives its place on screen.
    // The size comes from the attributes and excludes the border.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

std::optional<QMargins> XServer::FrameExtents(XWindow window)
{
    const auto extents = Cardinals(window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (extents.size() != 4)
        return std::nullopt;
    // _NET_FRAME_EXTENTS is ordered left, right, top, bottom, while QMargins takes left, top,
    // right, bottom. So extents {2, 3, 20, 4} become QMargins(2, 20, 3, 4).
    return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]), static_cast<int>(extents[1]),
                    static_cast<int>(extents[3]));
}

std::vector<unsigned long> XServer::IconData(XWindow window)
{
    return Cardinals(window, "_NET_WM_ICON", XA_CARDINAL);
}

std::vector<QString> XServer::States(XWindow window)
{
    return AtomNames(window, "_NET_WM_STATE");
}

std::vector<QString> XServer::AtomNames(XWindow window, const char* property)
{
    std::vector<QString> names;
    for (unsigned long atom : Cardinals(window, property, XA_ATOM)) {
        if (char* name = XGetAtomName(display_, atom)) {
            names.emplace_back(QString::fromLatin1(name));
            XFree(name);
        }
    }
    return names;
}

std::optional<XServer::SizeLimits> XServer::SizeHints(XWindow window)
{
    XSizeHints hints{};
    long supplied = 0;
    // Hints giving only a minimum or only a maximum count as no limits at all.
    if (!XGetWMNormalHints(display_, window, &hints, &supplied) || !(hints.flags & PMinSize) ||
        !(hints.flags & PMaxSize))
        return std::nullopt;
    return SizeLimits{{hints.min_width, hints.min_height}, {hints.max_width, hints.max_height}};
}

std::optional<XServer::MotifHints> XServer::Motif(XWindow window)
{
    // The property's type is the _MOTIF_WM_HINTS atom itself, so that atom is asked for as the
    // type.
    const auto hints = Cardinals(window, "_MOTIF_WM_HINTS", Intern("_MOTIF_WM_HINTS"));
    if (hints.size() < 3)
        return std::nullopt;
    return MotifHints{hints[0], hints[1], hints[2]};
}

QImage XServer::Grab(const QRect& area)
{
    const QRect screen(QPoint(0, 0), ScreenSize());
    // The request is clipped to the screen; an area wholly off screen gives a null image without
    // asking the server.
    const QRect wanted = area.intersected(screen);
    if (wanted.isEmpty())
        return {};
    XImage* shot = XGetImage(display_, DefaultRootWindow(display_), wanted.x(), wanted.y(),
                             static_cast<unsigned>(wanted.width()), static_cast<unsigned>(wanted.height()), AllPlanes,
                             ZPixmap);
    if (!shot)
        throw std::runtime_error("the X server gave no image of the screen");
    QImage image(wanted.width(), wanted.height(), QImage::Format_RGB32);
    // The fast path applies when the server's pixels already have the in-memory layout of
    // QImage::Format_RGB32. Rows are then copied at the server's bytes_per_line stride, and the
    // top byte is set to opaque afterwards. Any other layout is read one pixel at a time.
    const bool direct = shot->bits_per_pixel == 32 && shot->byte_order == LSBFirst && shot->red_mask == 0xFF0000 &&
                        shot->green_mask == 0xFF00 && shot->blue_mask == 0xFF;
    for (int y = 0; y < wanted.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        if (direct) {
            std::memcpy(line, shot->data + static_cast<std::ptrdiff_t>(y) * shot->bytes_per_line,
                        static_cast<std::size_t>(wanted.width()) * 4);
            for (int x = 0; x < wanted.width(); ++x)
                line[x] |= 0xFF000000u;
        } else {
            for (int x = 0; x < wanted.width(); ++x)
                line[x] = static_cast<QRgb>(XGetPixel(shot, x, y)) | 0xFF000000u;
        }
    }
    XDestroyImage(shot);
    return image;
}

XServer::Cursor XServer::PointerImage()
{
    Cursor cursor;
    // XFixes gives each pixel as an unsigned long holding 32-bit ARGB. opaquePixels counts the
    // pixels with non-zero alpha, so a hidden pointer gives 0.
    XFixesCursorImage* picture = XFixesGetCursorImage(display_);
    if (!picture)
        throw std::runtime_error("the X server gave no pointer image (XFixes)");
    cursor.image = QImage(picture->width, picture->height, QImage::Format_ARGB32);
    for (int y = 0; y < picture->height; ++y) {
        for (int x = 0; x < picture->width; ++x) {
            const auto argb = static_cast<QRgb>(picture->pixels[y * picture->width + x]);
            cursor.image.setPixel(x, y, argb);
            if (qAlpha(argb) != 0)
                ++cursor.opaquePixels;
        }
    }
    XFree(picture);
    return cursor;
}

}  // namespace e2e
