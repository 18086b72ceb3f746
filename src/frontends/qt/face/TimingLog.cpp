/*
 * Defines lcTiming and the logging behind the header's hooks: each timer tick, and only the first
 * paint, written with steady-clock nanoseconds.
 */
#include "frontends/qt/face/TimingLog.h"

#include <chrono>
#include <cstring>
#include <link.h>

namespace tk::qt {

Q_LOGGING_CATEGORY(lcTiming, "kavrel.timing", QtInfoMsg)

namespace {

long long NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// How many audio libraries the process has mapped: the sound path loads
// them only after the first frame.
int AudioLibraries()
{
    int count = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            // Each loaded object is counted at most once, on the first name it contains; returning
            // 0 keeps the walk going.
            for (const char* name : {"libpulse", "libasound", "libsndfile", "Multimedia"}) {
                if (info->dlpi_name && std::strstr(info->dlpi_name, name)) {
                    ++*static_cast<int*>(data);
                    break;
                }
            }
            return 0;
        },
        &count);
    return count;
}

}  // namespace

void LogTimerTick(const std::string& timer)
{
    qCDebug(lcTiming, "tick %s %lld", timer.c_str(), NowNanoseconds());
}

void LogFirstPaint()
{
    // The flag is shared by the whole process, so only its first call logs.
    static bool painted = false;
    if (painted)
        return;
    painted = true;
    const long long now = NowNanoseconds();
    qCDebug(lcTiming, "first-paint %lld audio-libraries %d", now, AudioLibraries());
}

}  // namespace tk::qt
