/*
 * Reads how fast a held key repeats, from the X server when there is one, and otherwise from Qt.
 */
#include "frontends/qt/face/KeyboardRepeat.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <X11/XKBlib.h>
#include <algorithm>

namespace tk::qt {

player::RepeatPace KeyboardRepeatPace()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (Display* display = x11 ? x11->display() : nullptr) {
        unsigned int delay = 0;
        unsigned int interval = 0;
        if (XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval) && interval > 0)
            return {std::chrono::milliseconds(delay), std::chrono::milliseconds(interval)};
    }
    // Reached without an X display or with a zero X interval; the rate is clamped to at least one
    // so 1000 / rate cannot divide by zero, and a rate of 25 gives 40 ms.
    const int perSecond = std::max(1, QGuiApplication::styleHints()->keyboardAutoRepeatRate());
    return {player::UsualPace.delay, std::chrono::milliseconds(1000 / perSecond)};
}

}  // namespace tk::qt
