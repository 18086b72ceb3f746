/*
 * Implements the running program. Every input a face delivers goes through an entry point that
 * first checks TakesInput, then passes the input to Admit for the gate and the observer, then runs
 * the handler through Run. Run traps run-time errors and finishes with Refresh, which hands each
 * loaded window's pending control changes to the face. The calls share the loaded and modal window
 * lists, ended_ (which closes every entry point once set) and waiting_ (which counts pauses under
 * way). Time moves only in Advance, which ticks the timers that are due, in order.
 */
#include "toolkit/Application.h"

#include <algorithm>
#include <array>

#include "toolkit/CommandButton.h"
#include "toolkit/Form.h"
#include "toolkit/Menu.h"
#include "toolkit/TextBox.h"
#include "toolkit/Timer.h"

namespace tk {

Application::Application(tk::Face& face) : face_(face), showsWindows_(face.ShowsWindows()) {}

std::string Application::Path() const
{
    // Trailing slashes are dropped, but a lone "/" is kept: "/games/x//" becomes "/games/x", and
    // "/" stays "/".
    std::string folder = face_.ApplicationFolder();
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

void Application::RegisterBitmap(int id, std::span<const std::uint8_t> bytes)
{
    // Registering an id again replaces its bytes. Only the span is stored, so the bytes must
    // outlive the application.
    bitmaps_[id] = bytes;
}

std::string Application::UserDataFolder() const
{
    return face_.UserDataFolder();
}

void Application::PlaySound(const std::string& path)
{
    face_.PlaySound(path);
}

Single Application::TextWidth(const Font& font, const std::string& text) const
{
    return face_.TextWidth(font, text);
}

// A sync may deliver input of its own (a window hidden, a resize): the
// windows are taken from a copy, on the stack while they are few. A window
// without changed controls is synced too, for its menu items are plain
// values the program sets freely.
void Application::Refresh()
{
    // A face that shows no windows gets no sync, and pending changes stay with the controls.
    if (!showsWindows_)
        return;
    constexpr std::size_t Few = 8;
    std::array<Form*, Few> few{};
    std::vector<Form*> many;
    std::span<Form* const> forms;
    if (loaded_.size() <= Few) {
        std::copy(loaded_.begin(), loaded_.end(), few.begin());
        forms = std::span(few.data(), loaded_.size());
    } else {
        many = loaded_;
        forms = many;
    }
    for (Form* form : forms) {
        // A sync earlier in this loop may have unloaded this window, even though it is still in
        // the copy.
        if (!form->loaded_)
            continue;
        std::vector<ControlChange> changes = form->TakeChanges();
        face_.Sync(*form, changes);
        form->GiveBack(std::move(changes));
    }
}

// Once the program has ended no timer runs again.
void Application::TimerChanged(Timer& timer)
{
    if (ended_)
        return;
    clock_.Update(timer);
    face_.NextDueChanged();
}

Picture Application::LoadResPicture(int id) const
{
    auto found = bitmaps_.find(id);
    // An id that was never registered and one registered with no bytes both raise the resource
    // error.
    if (found == bitmaps_.end() || found->second.empty())
        Raise(Err::ResourceNotFound);
    return Picture::Load(found->second, id);
}

void Application::Load(Form& form)
{
    // A second Load does nothing. loaded_ is set and the window is listed before any handler runs,
    // so a Load or Show from inside Form_Load returns at once.
    if (form.loaded_)
        return;
    form.loaded_ = true;
    loaded_.push_back(&form);
    face_.FormLoaded(form);
    // Only the main window is reported to the observer as created.
    if (observer_ && &form == mainForm_)
        observer_->WindowCreated(form);
    // Controls learn that their window is loaded before the window's own load handler runs.
    for (Control* control : form.AllControls())
        control->WindowLoaded();
    form.Form_Load();
}

void Application::Show(Form& form)
{
    Load(form);
    form.Visible(true);
    // Changes are synced before the face shows the window, so it appears in its current state.
    Refresh();
    face_.FormShown(form);
}

void Application::ShowModal(Form& form)
{
    Load(form);
    // Pushed before showing, so ActiveForm already returns it and the window beneath stops taking
    // input.
    modalStack_.push_back(&form);
    form.Visible(true);
    Refresh();
    face_.FormShown(form);
    // The load handler or a sync may already have unloaded the window; if so, there is nothing to
    // wait on.
    if (form.loaded_) {
        if (observer_)
            observer_->ModalWaiting(form);
        face_.RunModal(form);
    }
    // Covers a return from RunModal with the window still on the stack; erasing a pointer that is
    // absent does nothing.
    std::erase(modalStack_, &form);
    // If the program ended while the modal window ran, the handler that opened it unwinds.
    if (ended_)
        throw ProgramEnded{};
}

void Application::Unload(Form& form)
{
    if (!form.loaded_)
        return;
    int cancel = 0;
    // The unload handler vetoes by setting cancel to nonzero; the window then stays loaded and
    // unchanged.
    form.Form_Unload(cancel);
    if (cancel != 0)
        return;
    // Cleared first so that Refresh and TakesInput skip the window from here on. Its pending
    // changes are discarded, not synced.
    form.loaded_ = false;
    form.Visible(false);
    form.TakeChanges();
    std::erase(loaded_, &form);
    std::erase(modalStack_, &form);
    // Its timers leave the clock, so none falls due on an unloaded window.
    clock_.Forget(form);
    face_.FormUnloaded(form);
}

void Application::End()
{
    // A repeated End only throws; Stop runs once.
    if (!ended_)
        Stop();
    throw ProgramEnded{};
}

void Application::Stop()
{
    ended_ = true;
    clock_.StopAll();
    face_.ProgramEnded();
}

void Application::MsgBox(const std::string& prompt, MsgBoxIcon icon, const std::string& title)
{
    Refresh();
    // An empty title falls back to the program's title.
    face_.MessageBox({prompt, title.empty() ? title_ : title, icon});
}

void Application::Wait(std::chrono::milliseconds time)
{
    Refresh();
    // While waiting_ is above 0, only close and resize inputs are taken and no timer ticks. The
    // catch keeps the count right if the pause throws.
    ++waiting_;
    try {
        face_.Pause(time);
    } catch (...) {
        --waiting_;
        throw;
    }
    --waiting_;
    if (ended_)
        throw ProgramEnded{};
}

Form* Application::ActiveForm() const
{
    return modalStack_.empty() ? mainForm_ : modalStack_.back();
}

void Application::Forget(Form& form)
{
    std::erase(modalStack_, &form);
    std::erase(loaded_, &form);
    clock_.Forget(form);
    // Clearing the pointer keeps ActiveForm from returning a destroyed window.
    if (mainForm_ == &form)
        mainForm_ = nullptr;
}

bool Application::TakesInput(const Form& form, bool duringWait) const
{
    // Refused after the end, during a pause unless duringWait is set, for an unloaded window, and
    // for a window that is not active, such as the main window under a modal one.
    return !ended_ && (duringWait || waiting_ == 0) && form.loaded_ && ActiveForm() == &form;
}

// Runs one handler to its end. A run-time error nobody trapped ends the
// program after it has been reported; once the program has ended, the
// handlers still on the stack unwind with ProgramEnded.
template <class Handler>
bool Application::Run(Handler&& handler)
{
    try {
        handler();
    } catch (const RuntimeError& error) {
        // ended_ is set before the report so that no input or tick is taken while it shows; only
        // the first untrapped error is reported.
        if (!ended_) {
            ended_ = true;
            face_.ReportRuntimeError(error);
            Stop();
        }
    } catch (const ProgramEnded&) {
    }
    // The face sees the handler's changes even when the handler failed or ended the program.
    Refresh();
    return true;
}

bool Application::Admit(const Input& input)
{
    // The gate is asked first, so the observer records only inputs that go through.
    if (gate_ && !gate_(input))
        return false;
    if (observer_)
        observer_->InputTaken(input);
    return true;
}

void Application::Start(Form& mainForm)
{
    mainForm_ = &mainForm;
    // Through Run, so a run-time error while the main window loads ends the program instead of
    // propagating.
    Run([&] { Show(mainForm); });
}

bool Application::KeyDown(Form& form, int keyCode)
{
    if (!TakesInput(form) || !Admit({.kind = Input::Kind::KeyDown, .form = &form, .code = keyCode}))
        return false;
    return Run([&] {
        // The handlers take the code by reference; the local copy is what they may change.
        int code = keyCode;
        form.Form_KeyDown(code, 0);
    });
}

bool Application::KeyPress(Form& form, int keyAscii)
{
    if (!TakesInput(form) || !Admit({.kind = Input::Kind::KeyPress, .form = &form, .code = keyAscii}))
        return false;
    return Run([&] {
        int code = keyAscii;
        form.Form_KeyPress(code);
    });
}

// Each of the two is admitted on its own, as KeyDown and KeyPress are.
bool Application::Keystroke(Form& form, std::optional<int> keyCode, std::optional<int> keyAscii)
{
    if (!TakesInput(form))
        return false;
    // If the KeyDown is kept out but a character remains, the handler still runs for the KeyPress
    // alone.
    const bool down = keyCode && Admit({.kind = Input::Kind::KeyDown, .form = &form, .code = *keyCode});
    if (!down && !keyAscii)
        return false;
    return Run([&] {
        if (down) {
            int code = *keyCode;
            form.Form_KeyDown(code, 0);
        }
        // The key's handler may have unloaded the window.
        if (keyAscii && TakesInput(form) && Admit({.kind = Input::Kind::KeyPress, .form = &form, .code = *keyAscii})) {
            int code = *keyAscii;
            form.Form_KeyPress(code);
        }
    });
}

bool Application::MouseMove(Form& form, Single x, Single y)
{
    if (!TakesInput(form) || !Admit({.kind = Input::Kind::MouseMove, .form = &form, .x = x, .y = y}))
        return false;
    return Run([&] { form.Form_MouseMove(0, 0, x, y); });
}

bool Application::Click(Form& form)
{
    if (!TakesInput(form) || !Admit({.kind = Input::Kind::Click, .form = &form}))
        return false;
    return Run([&] { form.Form_Click(); });
}

bool Application::ChooseMenu(Form& form, MenuItem& item)
{
    if (!TakesInput(form) || !item.Enabled || !item.Visible ||
        !Admit({.kind = Input::Kind::Menu, .form = &form, .name = item.Name}))
        return false;
    return Run([&] {
        // An item or button with no handler attached still counts as taken, and the call returns
        // true.
        if (item.Click)
            item.Click();
    });
}

bool Application::PressButton(CommandButton& button)
{
    Form* form = button.OwnerForm();
    if (!form || !TakesInput(*form) || !button.Showing() || !button.Enabled() ||
        !Admit({.kind = Input::Kind::Button, .form = form, .name = button.Name()}))
        return false;
    return Run([&] {
        if (button.Click)
            button.Click();
    });
}

bool Application::Type(TextBox& textBox, const std::string& text)
{
    Form* form = textBox.OwnerForm();
    // The box's own text is the input, as an observer records it.
    std::string held = textBox.Fit(text);
    if (!form || !TakesInput(*form) || !textBox.Showing() ||
        !Admit({.kind = Input::Kind::Type, .form = form, .text = held}))
        return false;
    return Run([&] { textBox.Text(std::move(held)); });
}

bool Application::Close(Form& form)
{
    if (!TakesInput(form, true) || !Admit({.kind = Input::Kind::Close, .form = &form}))
        return false;
    return Run([&] { Unload(form); });
}

bool Application::Resize(Form& form, Single clientWidth, Single clientHeight)
{
    if (!TakesInput(form, true) ||
        !Admit({.kind = Input::Kind::Resize, .form = &form, .x = clientWidth, .y = clientHeight}))
        return false;
    return Run([&] {
        form.SetClientSize(clientWidth, clientHeight);
        form.Form_Resize();
    });
}

bool Application::Reframe(Form& form, Single frameWidth, Single frameHeight)
{
    if (!TakesInput(form, true) ||
        !Admit({.kind = Input::Kind::Frame, .form = &form, .x = frameWidth, .y = frameHeight}))
        return false;
    return Run([&] {
        form.SetFrameSize(frameWidth, frameHeight);
        form.Form_Resize();
    });
}

void Application::Framed(Form& form, Single frameWidth, Single frameHeight)
{
    // A window that is not loaded keeps its frame.
    if (form.loaded_)
        form.SetFrameSize(frameWidth, frameHeight);
}

bool Application::TimerTick(Timer& timer)
{
    Form* form = timer.OwnerForm();
    // Dropped after the end, during a pause, for a timer whose window is missing or unloaded, and
    // for a stopped timer.
    if (ended_ || waiting_ > 0 || !form || !form->loaded_ || !timer.Running())
        return false;
    return Run([&] {
        if (timer.Tick)
            timer.Tick();
    });
}

// With no timer due in the stretch, time jumps to its end at once. A tick
// may let time pass itself; the stretch still ends where it was to.
void Application::Advance(std::int64_t milliseconds)
{
    if (observer_)
        observer_->InputTaken({.kind = Input::Kind::Advance, .milliseconds = milliseconds});
    // The target is fixed before any tick, so a tick that lets time pass does not move the end of
    // the stretch.
    const std::int64_t target = clock_.After(milliseconds);
    while (!ended_) {
        // Each taken timer is traced even if TimerTick then refuses it, for example during a
        // pause.
        Timer* timer = clock_.TakeDue(target);
        if (!timer)
            break;
        if (traceTick_)
            traceTick_(*timer);
        TimerTick(*timer);
    }
    clock_.MoveTo(target);
}

}  // namespace tk
