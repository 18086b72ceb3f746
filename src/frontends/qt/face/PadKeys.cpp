/*
 * Turns game pad buttons into Qt key events sent to the window with the focus. Polling starts only
 * after the first frame is painted. Poll reads the pads' events, feeds presses and releases to the
 * repeat tracker, sends any due repeats and rearms its timer. Each press remembers its window and
 * stroke, so the matching release reaches the same window with the same key.
 */
#include "frontends/qt/face/PadKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <iostream>
#include <stdexcept>

#include "frontends/qt/face/KeyboardRepeat.h"
#include "frontends/qt/gamepad/Gamepads.h"

namespace tk::qt {

namespace {

using player::PadKey;

// How often pads are looked for while none is plugged in, and read while
// one is.
constexpr std::chrono::milliseconds LookInterval(250);
constexpr std::chrono::milliseconds ReadInterval(10);

int Index(PadKey key)
{
    return static_cast<int>(key);
}

}  // namespace

PadKeys::PadKeys(std::function<const QWidget*()> mainWindow)
    : mainWindow_(std::move(mainWindow)), repeat_(KeyboardRepeatPace())
{
    poll_.setTimerType(Qt::PreciseTimer);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
}

PadKeys::~PadKeys() = default;

void PadKeys::Start()
{
    if (pads_)
        return;
    // If the pads cannot be opened, the failure is logged and pads_ stays null, so polling never
    // starts; Poll assumes pads_ is set.
    try {
        pads_ = std::make_unique<gamepad::Gamepads>();
    } catch (const std::runtime_error& error) {
        std::cerr << "kavrel: no game controllers: " << error.what() << '\n';
        return;
    }
    repeat_.Pace(KeyboardRepeatPace());
    Poll();
}

void PadKeys::FramePainted()
{
    if (framePainted_)
        return;
    framePainted_ = true;
    // Deferred to the event loop so opening the pads does not run inside the paint; later frames
    // do nothing.
    QTimer::singleShot(0, this, [this] { Start(); });
}

int PadKeys::Connected() const
{
    return pads_ ? pads_->Connected() : 0;
}

std::chrono::milliseconds PadKeys::Now() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start_);
}

void PadKeys::Poll()
{
    for (const player::PadEvent& event : pads_->Poll()) {
        if (event.down) {
            repeat_.Pressed(event.key, Now());
            Press(event.key, false);
        } else {
            repeat_.Released(event.key);
            Release(event.key);
        }
    }
    if (const auto due = repeat_.Take(Now())) {
        // A late poll can find several repeats due; each is sent as an auto-repeated press.
        for (int time = 0; time < due->times; ++time)
            Press(due->key, true);
    }
    poll_.start(pads_->Connected() > 0 ? ReadInterval : LookInterval);
}

void PadKeys::Press(PadKey key, bool autoRepeat)
{
    QWindow* window = QGuiApplication::focusWindow();
    if (!window)
        return;
    // An open popup makes the place Menu, an active main window makes it Game, and anything else
    // is a dialog.
    PadPlace place = PadPlace::Dialog;
    if (QApplication::activePopupWidget())
        place = PadPlace::Menu;
    else if (QApplication::activeWindow() && QApplication::activeWindow() == mainWindow_())
        place = PadPlace::Game;
    const bool onButton = qobject_cast<QAbstractButton*>(QApplication::focusWidget()) != nullptr;
    const std::optional<PadStroke> stroke = StrokeFor(key, place, onButton, startKey_);
    if (!stroke)
        return;
    // Recorded before sending, so the release goes to this window even if the press moves the
    // focus; a press with no stroke records nothing, and its release sends nothing.
    held_[Index(key)] = {window, *stroke};
    QKeyEvent press(QEvent::KeyPress, stroke->key, Qt::NoModifier, stroke->text, autoRepeat);
    QCoreApplication::sendEvent(window, &press);
}

void PadKeys::Release(PadKey key)
{
    // Clearing the slot makes a second release do nothing.
    Held held = std::exchange(held_[Index(key)], {});
    if (!held.window)
        return;
    QKeyEvent release(QEvent::KeyRelease, held.stroke.key, Qt::NoModifier, held.stroke.text);
    QCoreApplication::sendEvent(held.window, &release);
}

}  // namespace tk::qt
