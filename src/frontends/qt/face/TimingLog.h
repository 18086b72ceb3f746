#pragma once

#include <QLoggingCategory>
#include <string>

namespace tk::qt {

// The Qt face's timing, read by bench/run: silent unless switched on with
// QT_LOGGING_RULES="kavrel.timing.debug=true". Then every timer tick and the
// first painted frame are logged with the steady clock's time in
// nanoseconds, the CLOCK_MONOTONIC that other processes read too; the first
// frame with the number of audio libraries mapped at that moment.
Q_DECLARE_LOGGING_CATEGORY(lcTiming)

void LogTimerTick(const std::string& timer);
void LogFirstPaint();

// The hooks: a single check while the category is off.
inline void NoteTimerTick(const std::string& timer)
{
    if (lcTiming().isDebugEnabled())
        LogTimerTick(timer);
}

inline void NoteFramePainted()
{
    if (lcTiming().isDebugEnabled())
        LogFirstPaint();
}

}  // namespace tk::qt
