#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace tk {

class Form;
class Timer;

// The program's one model of time, held by the Application: a clock in
// milliseconds and the window timers that fall due on it. It moves only
// through Application::Advance, from a script or from a face's pacing that
// follows real time. Either way a timer fires when the clock passes its due
// time, and every input is taken at the clock's current time.
class VirtualClock {
public:
    // `fire` runs a timer's tick; `stopped` tells when the program has ended
    // and no fire is due any more.
    VirtualClock(std::function<void(Timer&)> fire, std::function<bool()> stopped);

    std::int64_t Now() const { return now_; }
    // The time of the next fire, if any timer runs.
    std::optional<std::int64_t> NextDue() const;

    // A timer was enabled, disabled or given a new interval: it is due one
    // interval from now while it runs (enabled, with an interval, on a loaded
    // window), or no more.
    void Update(Timer& timer);
    // The window is gone: its timers too.
    void Forget(const Form& form);
    void StopAll();

    // Moves the clock on by `milliseconds`, firing every timer that falls due
    // on the way in time order, a fire due exactly at the new time included;
    // among fires due at the same time, the one scheduled first. A fire's
    // tick may move the clock on itself (a modal window taking script lines);
    // the clock never goes back. It stops at the last moment it can hold.
    void Advance(std::int64_t milliseconds);

private:
    struct Scheduled {
        Timer* timer;
        std::int64_t due;
        std::uint64_t order;  // earlier scheduling first among equal due times
    };

    std::function<void(Timer&)> fire_;
    std::function<bool()> stopped_;
    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Scheduled> timers_;
};

}  // namespace tk
