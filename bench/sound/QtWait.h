#pragma once

#include <QEventLoop>
#include <QTimer>
#include <cstdint>

#include "Session.h"

namespace bench::sound {

// Runs Qt's events until `until` (the session's clock, ns): the Qt players
// must keep their event loop turning between requests.
inline void WaitUntil(std::int64_t until)
{
    const std::int64_t left = until - Now();
    if (left <= 0)
        return;
    QEventLoop loop;
    QTimer::singleShot(int((left + 999'999) / 1'000'000), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace bench::sound
