#include "toolkit/Timer.h"

#include "toolkit/Application.h"
#include "toolkit/Form.h"

namespace tk {

void Timer::Enabled(bool value)
{
    if (value == enabled_)
        return;
    enabled_ = value;
    Changed();
}

void Timer::Interval(int milliseconds)
{
    if (milliseconds < 0 || milliseconds > 65535)
        Raise(Err::InvalidPropertyValue);
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    Changed();
}

void Timer::Changed()
{
    if (Form* form = OwnerForm(); form && form->Loaded())
        form->App().Host().TimerChanged(*this);
}

}  // namespace tk
