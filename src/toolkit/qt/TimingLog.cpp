/*
 * Writes timing marks under "kavrel.timing" with steady-clock nanosecond stamps. They are logged
 * at debug level, while the category enables info by default.
 */
#include "toolkit/qt/TimingLog.h"

#include <chrono>

namespace tk::qt {

Q_LOGGING_CATEGORY(lcTiming, "kavrel.timing", QtInfoMsg)

namespace {

long long NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

void LogTimerTick(const std::string& timer)
{
    qCDebug(lcTiming, "tick %s %lld", timer.c_str(), NowNanoseconds());
}

void LogFirstPaint()
{
    static bool painted = false;
    // Only the first call in the process logs.
    if (painted)
        return;
    painted = true;
    qCDebug(lcTiming, "first-paint %lld", NowNanoseconds());
}

}  // namespace tk::qt
