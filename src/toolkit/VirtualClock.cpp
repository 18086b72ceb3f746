/*
 * Schedules window timer fires on a millisecond clock that only moves forward. Each running timer
 * has one entry holding its next due time and a sequence number that breaks ties between equal
 * times. Update, Forget and StopAll add or drop entries. TakeDue hands out the earliest fire due
 * by a target time, moves the clock to that fire's due time and books the timer's next fire.
 * MoveTo then carries the clock on to the target itself.
 */
#include "toolkit/VirtualClock.h"

#include <algorithm>
#include <limits>

#include "toolkit/Form.h"
#include "toolkit/Timer.h"

namespace tk {

namespace {

constexpr std::int64_t EndOfTime = std::numeric_limits<std::int64_t>::max();

// `time` + `step`, or nothing when that lies past the last moment the clock
// can hold: such a moment never comes.
std::optional<std::int64_t> Later(std::int64_t time, std::int64_t step)
{
    // The limit is tested before adding because time + step could overflow the signed 64-bit
    // range; for example, EndOfTime - 5 with a step of 10 gives nothing.
    if (time > EndOfTime - step)
        return std::nullopt;
    return time + step;
}

}  // namespace

std::optional<std::int64_t> VirtualClock::NextDue() const
{
    if (timers_.empty())
        return std::nullopt;
    // Only the due time is compared here, so the tie order between entries does not matter.
    return std::min_element(timers_.begin(), timers_.end(),
                            [](const Scheduled& a, const Scheduled& b) { return a.due < b.due; })
        ->due;
}

void VirtualClock::Update(Timer& timer)
{
    // The old entry is dropped first, so a timer has at most one entry, and a stopped timer stays
    // off the list.
    std::erase_if(timers_, [&](const Scheduled& s) { return s.timer == &timer; });
    if (!timer.Running() || !timer.OwnerForm() || !timer.OwnerForm()->Loaded())
        return;
    // A due time past EndOfTime is never booked, so that timer does not fire.
    if (const auto due = Later(now_, timer.Interval()))
        timers_.push_back({&timer, *due, nextOrder_++});
}

void VirtualClock::Forget(const Form& form)
{
    std::erase_if(timers_, [&](const Scheduled& s) { return s.timer->OwnerForm() == &form; });
}

void VirtualClock::StopAll()
{
    timers_.clear();
}

std::int64_t VirtualClock::After(std::int64_t milliseconds) const
{
    // A negative wait counts as zero, so the result is never before now; with now at 500, -20
    // gives 500.
    return Later(now_, std::max<std::int64_t>(milliseconds, 0)).value_or(EndOfTime);
}

Timer* VirtualClock::TakeDue(std::int64_t target)
{
    auto next = std::min_element(timers_.begin(), timers_.end(), [](const Scheduled& a, const Scheduled& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    if (next == timers_.end() || next->due > target)
        return nullptr;
    Timer* timer = next->timer;
    // A MoveTo past a fire that was never taken can leave its due time behind now_; max keeps the
    // clock from going back.
    now_ = std::max(now_, next->due);
    // The next fire counts from the due time, not from now_, so spacing stays even: due 300 with
    // interval 100 books 400. The fresh order places it after other timers already due at 400.
    if (const auto due = Later(next->due, timer->Interval())) {
        next->due = *due;
        next->order = nextOrder_++;
    } else {
        // The timer pointer was copied before this erase, which invalidates `next`.
        timers_.erase(next);
    }
    return timer;
}

void VirtualClock::MoveTo(std::int64_t target)
{
    now_ = std::max(now_, target);
}

}  // namespace tk
