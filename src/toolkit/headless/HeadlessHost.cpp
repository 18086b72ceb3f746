/*
 * Stands in for a display when none exists. It gives each window a fixed frame size, passes timer
 * changes to its clock, and sends message boxes, sounds, runtime errors and the end of the program
 * to optional callbacks. The clock_ member gets a callback that passes each fired timer to the
 * application's TimerTick, and a test that reports stopping when no application is attached or it
 * has ended.
 */
#include "toolkit/headless/HeadlessHost.h"

#include <thread>

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/Timer.h"
#include "toolkit/Utf8.h"

namespace tk::headless {

HeadlessHost::HeadlessHost(std::string applicationFolder, std::string userDataFolder)
    : folder_(std::move(applicationFolder)),
      userDataFolder_(std::move(userDataFolder)),
      clock_([this](Timer& timer) { app_->TimerTick(timer); }, [this] { return !app_ || app_->Ended(); })
{
}

// The size is only read in FormLoaded, so it must be set before the main window loads to apply to
// it.
void HeadlessHost::StartFrame(Single width, Single height)
{
    startFrameWidth_ = width;
    startFrameHeight_ = height;
}

void HeadlessHost::FormLoaded(Form& form)
{
    // Only the application's main window takes the start size; every other window gets the fixed
    // FrameWidth by FrameHeight.
    if (app_ && app_->MainForm() == &form)
        form.SetFrameSize(startFrameWidth_, startFrameHeight_);
    else
        form.SetFrameSize(FrameWidth, FrameHeight);
    // Each of the window's timers goes through TimerChanged at load, so timers that are already
    // enabled start counting once the window exists.
    for (Timer* timer : form.Timers)
        TimerChanged(*timer);
}

void HeadlessHost::FormShown(Form& form)
{
    app_->Resize(form, form.ScaleWidth(), form.ScaleHeight());
}

void HeadlessHost::FormUnloaded(Form& form)
{
    clock_.Forget(form);
}

void HeadlessHost::RunModal(Form& form)
{
    // A modal window can only close through what Pump runs, so a missing Pump or one that returns
    // false ends the script with ScriptEnded.
    while (form.Loaded() && !app_->Ended()) {
        if (!Pump || !Pump())
            throw ScriptEnded{};
    }
}

void HeadlessHost::MessageBox(const MessageBoxRequest& request)
{
    if (OnMessageBox)
        OnMessageBox(request);
}

void HeadlessHost::TimerChanged(Timer& timer)
{
    clock_.Update(timer);
}

void HeadlessHost::PlaySound(const std::string& path)
{
    if (OnSound)
        OnSound(path);
}

void HeadlessHost::Pause(std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
}

void HeadlessHost::ProgramEnded()
{
    // Pending fires are dropped before OnEnded runs, so the callback sees no timers still
    // scheduled.
    clock_.StopAll();
    if (OnEnded)
        OnEnded();
}

void HeadlessHost::ReportRuntimeError(const RuntimeError& error)
{
    if (OnRuntimeError)
        OnRuntimeError(error);
}

// Without a display there are no font metrics: a caption is taken as 0.52 em
// a character, about the average of the serif face the labels use.
Single HeadlessHost::TextWidth(const Font& font, const std::string& text)
{
    // A point is 20 twips: a 10-point font makes a 200-twip em, and a 5-character caption is 5 ×
    // 200 × 0.52 = 520 twips.
    const Single emTwips = font.Size * 20.0f;
    return static_cast<Single>(Utf8Length(text)) * emTwips * 0.52f;
}

}  // namespace tk::headless
