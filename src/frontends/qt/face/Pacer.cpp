#include "frontends/qt/face/Pacer.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

#include "toolkit/Application.h"

namespace tk::qt {

namespace {

// How far the clock may lag real time and still catch up; beyond it the
// lag is let go.
constexpr double MaxCatchUp = 20.0;

}  // namespace

Pacer::Pacer()
{
    real_.start();
    Nest();
}

void Pacer::Attach(Application& app)
{
    app_ = &app;
    Rebase();
    Reschedule();
}

Pacer::~Pacer()
{
    for (QTimer* timer : timers_)
        delete timer;
}

void Pacer::SetSpeed(std::optional<double> speed)
{
    speed_ = speed;
    Rebase();
    Reschedule();
}

void Pacer::StopAt(std::optional<std::int64_t> time)
{
    stopAt_ = time;
    Reschedule();
}

void Pacer::Hold()
{
    ++held_;
    timers_.back()->stop();
}

void Pacer::Release()
{
    if (--held_ == 0) {
        Rebase();
        Reschedule();
    }
}

void Pacer::Nest()
{
    if (!timers_.empty())
        timers_.back()->stop();
    auto* timer = new QTimer;
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, [this] { Tick(); });
    timers_.push_back(timer);
    Reschedule();
}

// The timer may be the one whose tick is running further down the stack.
void Pacer::Unnest()
{
    timers_.back()->stop();
    timers_.back()->deleteLater();
    timers_.pop_back();
    Reschedule();
}

void Pacer::Stop()
{
    stopped_ = true;
    timers_.back()->stop();
}

std::optional<std::int64_t> Pacer::NextStop() const
{
    if (!app_)
        return std::nullopt;
    std::optional<std::int64_t> next = app_->NextDue();
    if (stopAt_ && (!next || *stopAt_ < *next))
        next = std::max(*stopAt_, app_->Now());
    return next;
}

double Pacer::RealNow() const
{
    return static_cast<double>(real_.nsecsElapsed()) / 1e6;
}

void Pacer::Rebase()
{
    realBase_ = RealNow();
    virtualBase_ = app_ ? app_->Now() : 0;
}

void Pacer::Reschedule()
{
    QTimer* timer = timers_.back();
    const std::optional<std::int64_t> next = NextStop();
    if (stopped_ || held_ > 0 || !next) {
        timer->stop();
        idle_ = !next;
        return;
    }
    // Virtual time stood still while nothing was due: it goes on from now.
    if (idle_) {
        idle_ = false;
        Rebase();
    }
    double wait = 0;
    if (speed_)
        wait = realBase_ + static_cast<double>(*next - virtualBase_) / *speed_ - RealNow();
    timer->start(static_cast<int>(std::clamp(std::ceil(wait), 0.0, 3600e3)));
}

void Pacer::Tick()
{
    const std::optional<std::int64_t> next = NextStop();
    if (stopped_ || held_ > 0 || !next)
        return;
    if (speed_) {
        const double due = realBase_ + static_cast<double>(*next - virtualBase_) / *speed_;
        const double now = RealNow();
        if (now < due) {
            Reschedule();
            return;
        }
        if (now - due > MaxCatchUp) {
            realBase_ = now;
            virtualBase_ = *next;
        }
    }
    app_->Advance(*next - app_->Now());
    if (AtStop)
        AtStop();
    // As fast as the machine can, every stop is painted before the next.
    if (!speed_ && PaintNow)
        PaintNow();
    Reschedule();
}

}  // namespace tk::qt
