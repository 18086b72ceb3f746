#pragma once

#include <functional>

#include "toolkit/Control.h"
#include "toolkit/Numeric.h"

namespace tk {

// A window timer: while enabled it ticks every Interval milliseconds, counted
// from the moment it was last enabled.
class Timer : public Control {
public:
    Timer(std::string name, int index = -1) : Control(ControlKind::Timer, std::move(name), index) {}

    bool Enabled() const { return enabled_; }
    void Enabled(bool value);
    int Interval() const { return interval_; }
    void Interval(int milliseconds);

    // Running: enabled with a non-zero interval.
    bool Running() const { return enabled_ && interval_ > 0; }

    // Its window is loaded: it starts if it runs.
    void WindowLoaded() override { Rescheduled(); }

    std::function<void()> Tick;

private:
    // Tells the program's clock, at once, that the timer starts, stops or
    // runs at another interval.
    void Rescheduled();

    bool enabled_ = true;
    int interval_ = 0;
};

}  // namespace tk
