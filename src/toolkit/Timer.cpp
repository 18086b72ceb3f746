/*
 * Setters tell the owning form only when the state really changes; an interval outside 0 to 65535
 * raises error 380 before anything changes.
 */
#include "toolkit/Timer.h"

#include "toolkit/Form.h"
#include "toolkit/RuntimeError.h"

namespace tk {

void Timer::Enabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    Rescheduled();
}

void Timer::Interval(int milliseconds)
{
    if (milliseconds < 0 || milliseconds > 65535)
        Raise(Err::InvalidPropertyValue);
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    Rescheduled();
}

void Timer::Rescheduled()
{
    if (Form* form = OwnerForm())
        form->TimerChanged(*this);
}

}  // namespace tk
