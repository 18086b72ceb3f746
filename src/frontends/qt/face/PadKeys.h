#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <array>
#include <chrono>
#include <functional>
#include <memory>

#include "frontends/qt/face/PadKeyMap.h"
#include "player/KeyRepeat.h"
#include "player/PadKey.h"

class QWidget;

namespace tk::gamepad {
class Gamepads;
}

namespace tk::qt {

// The game controllers as the keys they stand for (PadKeyMap.h), delivered
// to the program's window that has the focus the way the keyboard's keys
// reach it, so the game and its windows cannot tell a pad from a keyboard
// and a recording holds the same script. A held direction repeats at the
// keyboard's pace (KeyboardRepeat.h). Nothing is delivered while none of
// the program's windows has the focus. Pads are looked for every quarter of
// a second, and read every 10 ms while one is plugged in.
class PadKeys : public QObject {
public:
    // `mainWindow` gives the game's window, where the d-pad steers.
    explicit PadKeys(std::function<const QWidget*()> mainWindow);
    ~PadKeys() override;
    PadKeys(const PadKeys&) = delete;
    PadKeys& operator=(const PadKeys&) = delete;

    // Loads SDL and starts reading the pads; without SDL the game plays on
    // without pads, which is said once on standard error.
    void Start();
    // A window has painted a frame: the first time, the pads are looked for
    // once control is back in the event loop, so SDL costs the start
    // nothing.
    void FramePainted();
    // How many pads are being read.
    int Connected() const;
    // The key Start stands for in the game window.
    void StartKey(PadStroke stroke) { startKey_ = std::move(stroke); }

private:
    using Clock = std::chrono::steady_clock;

    void Poll();
    void Press(player::PadKey key, bool autoRepeat);
    void Release(player::PadKey key);
    std::chrono::milliseconds Now() const;

    std::function<const QWidget*()> mainWindow_;
    std::unique_ptr<gamepad::Gamepads> pads_;
    player::KeyRepeat repeat_;
    PadStroke startKey_{Qt::Key_unknown, {}};
    QTimer poll_;
    bool framePainted_ = false;
    Clock::time_point start_ = Clock::now();
    // What each pad key pressed, and where, for its release.
    struct Held {
        QPointer<QWindow> window;
        PadStroke stroke{Qt::Key_unknown, {}};
    };
    std::array<Held, player::PadKeyCount> held_;
};

}  // namespace tk::qt
