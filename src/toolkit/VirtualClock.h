#pragma once

#include <cstdint>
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

    // The moment `milliseconds` from now, or the last moment the clock can
    // hold.
    std::int64_t After(std::int64_t milliseconds) const;
    // The timer whose fire comes next, if it is due at `target` or before:
    // the clock moves on to its due time and it is scheduled one interval
    // later; among fires due at the same time, the one scheduled first.
    // Null when no fire is due by then.
    Timer* TakeDue(std::int64_t target);
    // Moves the clock on to `target`; it never goes back.
    void MoveTo(std::int64_t target);

private:
    struct Scheduled {
        Timer* timer;
        std::int64_t due;
        std::uint64_t order;  // earlier scheduling first among equal due times
    };

    std::int64_t now_ = 0;
    std::uint64_t nextOrder_ = 0;
    std::vector<Scheduled> timers_;
};

}  // namespace tk
