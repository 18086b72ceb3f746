/*
 * Maps each Timer to a heap QTimer and its form. Update makes the QTimer the first time it is
 * needed, then starts or stops it. Forget and StopAll drop entries through Drop. Each timeout logs
 * a tick, then calls tick_.
 */
#include "toolkit/qt/TimerBank.h"

#include <QTimer>

#include "toolkit/Form.h"
#include "toolkit/Timer.h"
#include "toolkit/qt/TimingLog.h"

namespace tk::qt {

TimerBank::TimerBank(std::function<void(Timer&)> tick) : tick_(std::move(tick)) {}

TimerBank::~TimerBank()
{
    for (auto& [timer, entry] : timers_)
        delete entry.qtimer;
}

void TimerBank::Update(Timer& timer)
{
    Form* form = timer.OwnerForm();
    auto found = timers_.find(&timer);
    if (found == timers_.end()) {
        // No QTimer is made for an idle timer; a later Update makes one once it runs.
        if (!timer.Running() || !form || !form->Loaded())
            return;
        auto* qtimer = new QTimer;
        qtimer->setTimerType(Qt::PreciseTimer);
        QObject::connect(qtimer, &QTimer::timeout, [this, &timer] {
            NoteTimerTick(timer.Name());
            tick_(timer);
        });
        found = timers_.emplace(&timer, Entry{qtimer, form}).first;
    }
    if (timer.Running() && form && form->Loaded())
        found->second.qtimer->start(timer.Interval());
    else
        found->second.qtimer->stop();
}

// A timer may be dropped from inside its own tick, so it goes once control
// is back in the event loop.
void TimerBank::Drop(const Entry& entry)
{
    entry.qtimer->stop();
    entry.qtimer->deleteLater();
}

void TimerBank::Forget(const Form& form)
{
    std::erase_if(timers_, [&](const auto& item) {
        // Matched on the stored form pointer alone, so the Timer itself is never read.
        if (item.second.form != &form)
            return false;
        Drop(item.second);
        return true;
    });
}

void TimerBank::StopAll()
{
    for (auto& [timer, entry] : timers_)
        Drop(entry);
    timers_.clear();
}

}  // namespace tk::qt
