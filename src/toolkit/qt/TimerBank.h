#pragma once

#include <functional>
#include <map>

class QTimer;

namespace tk {
class Form;
class Timer;
}  // namespace tk

namespace tk::qt {

// One precise QTimer for each window timer of the loaded windows.
class TimerBank {
public:
    explicit TimerBank(std::function<void(Timer&)> tick);
    ~TimerBank();
    TimerBank(const TimerBank&) = delete;
    TimerBank& operator=(const TimerBank&) = delete;

    // Starts the timer afresh while it runs (enabled, with an interval) and
    // its window is loaded, or stops it.
    void Update(Timer& timer);
    // The window is gone: its timers too. Its Timer objects are not touched,
    // as they may already have been destroyed.
    void Forget(const Form& form);
    void StopAll();

private:
    struct Entry {
        QTimer* qtimer;
        const Form* form;
    };
    void Drop(const Entry& entry);

    std::function<void(Timer&)> tick_;
    std::map<Timer*, Entry> timers_;
};

}  // namespace tk::qt
