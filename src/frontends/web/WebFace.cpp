/*
 * Runs the game from the page's animation frames: each frame delivers the queued input lines, then
 * moves the virtual clock toward the page's time scaled by the speed. It publishes the scene only
 * when something marked it changed. A modal window, a message box or a pause counts in waits_;
 * meanwhile Frame does nothing, and a modal window steps frames in its own loop. Holds, waits and
 * long gaps leave the clock unbased, so the next step rebases rather than catching up.
 */
#include "frontends/web/WebFace.h"

#include <algorithm>
#include <cmath>

#include "frontends/web/Page.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/RuntimeError.h"
#include "toolkit/Units.h"

namespace tk::web {

namespace {

// A page in the background gets no frames; coming back, the game goes on
// from where it stood rather than running the time it missed at once.
constexpr double LongestFrame = 250;

}  // namespace

WebFace::WebFace(std::string applicationFolder) : folder_(std::move(applicationFolder)) {}

void WebFace::Frame(double now)
{
    // A running wait either takes the frames itself or needs the clock to stand still.
    if (waits_ > 0)
        return;
    Step(now);
}

bool WebFace::ModalClosed() const
{
    return !modal_.empty() && !modal_.back()->Loaded();
}

void WebFace::Rebase(double now)
{
    realBase_ = now;
    clockBase_ = app_->Now();
    target_ = clockBase_;
    based_ = true;
}

bool WebFace::Hold(bool held)
{
    if (held && !held_)
        held_ = !app_->Ended() && app_->ModalStack().empty() && waits_ == 0 && app_->NextDue().has_value();
    else if (!held && held_) {
        held_ = false;
        based_ = false;
    }
    return held_;
}

void WebFace::RunQueued()
{
    while (!queue_.empty() && !app_->Ended() && !ModalClosed()) {
        // Moved out and popped before Deliver, because a delivered line may open a modal window
        // whose loop runs the queue again and must not find this line there.
        const std::string line = std::move(queue_.front());
        queue_.pop_front();
        Deliver(line);
    }
}

void WebFace::Step(double now)
{
    if (held_) {
        RunQueued();
        Publish();
        return;
    }
    // Frames at 1000 and then 5000 ms rebase on the app's own time instead of running 4000 ms at
    // once.
    if (!based_ || now - lastNow_ > LongestFrame)
        Rebase(now);
    lastNow_ = now;
    RunQueued();
    // Base 5000 at real 1000, now 1016.7 and speed 2 give 5000 + floor(33.4) = 5033; max keeps the
    // target from going back.
    target_ = std::max(target_, clockBase_ + static_cast<std::int64_t>(std::floor((now - realBase_) * speed_)));
    // Once the modal window has closed, time stands still, so RunModal's loop ends and its handler
    // goes on first.
    if (ModalClosed())
        return;
    if (Drive)
        Drive(target_);
    else
        AdvanceTo(target_);
    Publish();
}

void WebFace::AdvanceTo(std::int64_t target)
{
    if (!app_->Ended() && target > app_->Now())
        app_->Advance(target - app_->Now());
}

void WebFace::Publish()
{
    if (!changed_)
        return;
    changed_ = false;
    const auto& modal = app_->ModalStack();
    kavrel_page_scene(scene_.Describe(shown_, std::vector<const Form*>(modal.begin(), modal.end())).c_str());
}

void WebFace::FormLoaded(Form& form)
{
    if (app_->MainForm() == &form)
        app_->Framed(form, startFrameWidth_, startFrameHeight_);
    else
        app_->Framed(form, 0, TitleBarHeight);
}

void WebFace::FormShown(Form& form)
{
    if (std::find(shown_.begin(), shown_.end(), &form) == shown_.end())
        shown_.push_back(&form);
    changed_ = true;
    app_->Resize(form, form.ScaleWidth(), form.ScaleHeight());
}

void WebFace::FormUnloaded(Form& form)
{
    std::erase(shown_, &form);
    scene_.Forget();
    changed_ = true;
    Publish();
}

void WebFace::RunModal(Form& form)
{
    Publish();
    // Counted as a wait, so Frame leaves the frames to this loop.
    ++waits_;
    modal_.push_back(&form);
    while (form.Loaded() && !app_->Ended())
        Step(kavrel_page_wait_frame());
    modal_.pop_back();
    --waits_;
}

void WebFace::MessageBox(const MessageBoxRequest& request)
{
    Publish();
    ++waits_;
    kavrel_page_message_box(request.Title.c_str(), request.Prompt.c_str(), request.Icon == MsgBoxIcon::Critical);
    --waits_;
    // The time the box stood open is not run at once, because the next step rebases.
    based_ = false;
}

void WebFace::PlaySound(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    kavrel_page_sound((slash == std::string::npos ? path : path.substr(slash + 1)).c_str());
}

void WebFace::Pause(std::chrono::milliseconds time)
{
    Publish();
    ++waits_;
    kavrel_page_pause(static_cast<int>(time.count()));
    --waits_;
    based_ = false;
}

void WebFace::Sync(Form&, const std::vector<ControlChange>& changes)
{
    scene_.Changed(changes);
    changed_ = true;
}

void WebFace::ProgramEnded()
{
    changed_ = true;
    Publish();
    kavrel_page_ended();
}

void WebFace::ReportRuntimeError(const RuntimeError& error)
{
    kavrel_page_runtime_error(error.Number(), error.Description().c_str());
}

Single WebFace::TextWidth(const Font& font, const std::string& text)
{
    return static_cast<Single>(kavrel_page_text_width(CssFont(font).c_str(), text.c_str())) * TwipsPerPixel;
}

}  // namespace tk::web
