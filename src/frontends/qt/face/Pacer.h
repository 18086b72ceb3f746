#pragma once

#include <QElapsedTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QTimer;

namespace tk {
class Application;
}

namespace tk::qt {

// Lets the program's time pass in step with real time, through
// Application::Advance: one stop at a time (the next timer due, or a moment
// asked for), each when real time reaches it, then back to the event loop,
// which paints. A machine too busy to keep up makes the program's time fall
// behind, as late timers would, rather than rush to catch up. Time stands
// still while held (a message box, a handler waiting) and until a program is
// attached.
class Pacer {
public:
    Pacer();
    ~Pacer();
    Pacer(const Pacer&) = delete;
    Pacer& operator=(const Pacer&) = delete;

    // The program whose time passes.
    void Attach(Application& app);

    // How many times as fast as real time the program's time goes; nothing for as
    // fast as the machine can, a turn of the event loop for every stop.
    void SetSpeed(std::optional<double> speed);
    // A moment the program's time stops at on its way, or none.
    void StopAt(std::optional<std::int64_t> time);
    // Runs at every stop, once the program's time has reached it.
    std::function<void()> AtStop;
    // Paints the windows at once: at every stop, as fast as the machine can.
    std::function<void()> PaintNow;

    void Hold();
    void Release();
    // A modal window's event loop starts: it gets a timer of its own, as the
    // one that got there may be inside its own tick.
    void Nest();
    void Unnest();
    // The timers changed, or a window went: the next stop may be another.
    void Reschedule();
    // Stops for good: the program has ended.
    void Stop();

private:
    std::optional<std::int64_t> NextStop() const;
    double RealNow() const;
    // Real time now is the program's time now.
    void Rebase();
    void Tick();

    Application* app_ = nullptr;
    std::optional<double> speed_ = 1.0;
    std::optional<std::int64_t> stopAt_;
    int held_ = 0;
    bool stopped_ = false;
    bool idle_ = true;
    QElapsedTimer real_;
    double realBase_ = 0;
    std::int64_t virtualBase_ = 0;
    // One timer for each event loop level, the innermost last.
    std::vector<QTimer*> timers_;
};

}  // namespace tk::qt
