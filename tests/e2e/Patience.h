#pragma once

#include <QElapsedTimer>
#include <QThread>

namespace e2e {

// How long a test waits for what should follow at once before it calls it
// missing: long, as other work may hold both cores; a wait ends as soon as
// what it waits for is seen, so only a failure takes this long.
inline constexpr int Patience = 60000;

// Asks `done` every `pollMs` until it holds or `timeoutMs` have passed;
// whether it held.
template <class Done>
bool WaitUntil(Done done, int timeoutMs = Patience, int pollMs = 20)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(pollMs);
    }
    return true;
}

}  // namespace e2e
