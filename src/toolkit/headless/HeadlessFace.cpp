#include "toolkit/headless/HeadlessFace.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <thread>

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/Timer.h"
#include "toolkit/Utf8.h"

namespace tk::headless {

namespace {

constexpr std::int64_t EndOfTime = std::numeric_limits<std::int64_t>::max();

// `time` + `step`, or nothing when that lies past the last moment the clock
// can hold: such a moment never comes.
std::optional<std::int64_t> Later(std::int64_t time, std::int64_t step)
{
    if (time > EndOfTime - step)
        return std::nullopt;
    return time + step;
}

}  // namespace

HeadlessFace::HeadlessFace(std::string applicationFolder, std::string userDataFolder)
    : folder_(std::move(applicationFolder)), userDataFolder_(std::move(userDataFolder))
{
}

void HeadlessFace::FormLoaded(Form& form)
{
    app_->Framed(form, FrameWidth, FrameHeight);
}

void HeadlessFace::FormShown(Form& form)
{
    app_->Resize(form, form.ScaleWidth(), form.ScaleHeight());
}

void HeadlessFace::FormUnloaded(Form& form)
{
    std::erase_if(timers_, [&](const Scheduled& s) { return s.timer->OwnerForm() == &form; });
}

void HeadlessFace::RunModal(Form& form)
{
    while (form.Loaded() && !app_->Ended()) {
        if (!Pump || !Pump())
            throw ScriptEnded{};
    }
}

void HeadlessFace::MessageBox(const MessageBoxRequest& request)
{
    if (OnMessageBox)
        OnMessageBox(request);
}

void HeadlessFace::Sync(Form&, const std::vector<ControlChange>& changes)
{
    for (const ControlChange& change : changes) {
        if (Has(change.what, Change::Timer))
            TimerChanged(static_cast<Timer&>(*change.control));
    }
}

void HeadlessFace::TimerChanged(Timer& timer)
{
    std::erase_if(timers_, [&](const Scheduled& s) { return s.timer == &timer; });
    if (!timer.Running() || !timer.OwnerForm() || !timer.OwnerForm()->Loaded())
        return;
    if (const auto due = Later(now_, timer.Interval()))
        timers_.push_back({&timer, *due, nextOrder_++});
}

// With no timer due in the stretch, the clock jumps to its end at once. The
// clock stops at the last moment it can hold. What the caller changed
// outside any handler is taken first, at the moment it was changed.
void HeadlessFace::Advance(std::int64_t milliseconds)
{
    if (app_)
        app_->Refresh();
    const std::int64_t target = Later(now_, std::max<std::int64_t>(milliseconds, 0)).value_or(EndOfTime);
    while (app_ && !app_->Ended()) {
        auto next = std::min_element(timers_.begin(), timers_.end(), [](const Scheduled& a, const Scheduled& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == timers_.end() || next->due > target)
            break;
        Timer& timer = *next->timer;
        now_ = std::max(now_, next->due);
        if (const auto due = Later(next->due, timer.Interval())) {
            next->due = *due;
            next->order = nextOrder_++;
        } else {
            timers_.erase(next);
        }
        app_->TimerTick(timer);
    }
    now_ = std::max(now_, target);
}

void HeadlessFace::PlaySound(const std::string& path)
{
    if (OnSound)
        OnSound(path);
}

void HeadlessFace::Pause(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

void HeadlessFace::ProgramEnded()
{
    timers_.clear();
    if (OnEnded)
        OnEnded();
}

void HeadlessFace::ReportRuntimeError(const RuntimeError& error)
{
    if (OnRuntimeError)
        OnRuntimeError(error);
}

// Without a display there are no font metrics: a caption is taken as 0.52 em
// a character, about the average of the serif face the labels use.
Single HeadlessFace::TextWidth(const Font& font, const std::string& text)
{
    const Single emTwips = font.Size * 20.0f;
    return static_cast<Single>(Utf8Length(text)) * emTwips * 0.52f;
}

}  // namespace tk::headless
