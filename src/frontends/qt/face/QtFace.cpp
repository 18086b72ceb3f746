/*
 * Connects the toolkit's Application to Qt: each loaded Form gets a FormWindow, kept in windows_
 * under the form, made in FormLoaded and discarded when the form unloads or the program ends. The
 * Pacer lets the program's time pass; message boxes, runtime errors and pauses Hold it while they
 * wait and Release it afterwards. RunModal runs a nested QEventLoop for each modal form and
 * records it in modalLoops_, so that unloading the form or ending the program can exit it.
 * FormLoaded and the other Face calls use app_ without checking it, so Attach must come before any
 * form loads.
 */
#include "frontends/qt/face/QtFace.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QTimer>
#include <algorithm>

#include "frontends/qt/face/Convert.h"
#include "frontends/qt/face/FormCanvas.h"
#include "frontends/qt/face/FormWindow.h"
#include "frontends/qt/face/MessageBoxes.h"
#include "frontends/qt/face/TimingLog.h"
#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/SystemFolders.h"
#include "toolkit/Timer.h"

namespace tk::qt {

QtFace::QtFace()
{
    // Repaints at once, not later, the canvas of every visible window; hidden windows are skipped.
    pacer_.PaintNow = [this] {
        for (auto& [form, window] : windows_) {
            if (window->isVisible())
                window->Canvas().repaint();
        }
    };
}

void QtFace::Attach(Application& app)
{
    app_ = &app;
    pacer_.Attach(app);
    // The check is made once, here: the tick trace is installed only if timing debug is on when
    // Attach runs.
    if (lcTiming().isDebugEnabled())
        app.TraceTimerTicks([](const Timer& timer) { LogTimerTick(timer.Name()); });
}

void QtFace::StartFrame(Single width, Single height)
{
    startFrame_ = {width, height};
}

void QtFace::AcknowledgeMessageBoxes(std::optional<std::chrono::milliseconds> time)
{
    acknowledgeAfter_ = time;
}

bool QtFace::KeyInput(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text)
{
    // Keys go to the active form's window; with no application, no active form, or no window for
    // that form, the key counts as unused and false is returned.
    FormWindow* window = app_ && app_->ActiveForm() ? Window(*app_->ActiveForm()) : nullptr;
    return window && window->KeyInput(qtKey, modifiers, text);
}

void QtFace::DeliverWindowGeometry()
{
    for (auto& [form, window] : windows_)
        window->DeliverGeometry();
}

QtFace::~QtFace()
{
    // Deleted directly here, unlike Discard, which waits for the event loop.
    for (auto& [form, window] : windows_)
        delete window;
}

FormWindow* QtFace::Window(const Form& form) const
{
    auto found = windows_.find(&form);
    return found == windows_.end() ? nullptr : found->second;
}

// Taken from the system as bytes: Qt's own answer goes through text and is
// empty for a folder whose name is not valid UTF-8.
std::string QtFace::ApplicationFolder() const
{
    return ProgramFolder();
}

std::string QtFace::UserDataFolder() const
{
    return tk::UserDataFolder();
}

void QtFace::FormLoaded(Form& form)
{
    // A second FormLoaded for the same form keeps the window it already has.
    if (!windows_.contains(&form)) {
        auto* window = new FormWindow(*app_, form);
        // Every paint of a canvas tells the sound player, which acts only on the first.
        window->Canvas().Painted = [this] { sounds_.FramePainted(); };
        windows_.emplace(&form, window);
    }
    // The start frame applies only to the main form, and again on each load while it is set.
    if (startFrame_ && &form == app_->MainForm())
        app_->Framed(form, startFrame_->first, startFrame_->second);
}

void QtFace::FormShown(Form& form)
{
    // A form without a window is ignored; the second argument is whether the form is on the
    // application's modal stack.
    if (FormWindow* window = Window(form))
        window->Open(OwnerOf(form), std::ranges::find(app_->ModalStack(), &form) != app_->ModalStack().end());
}

void QtFace::FormUnloaded(Form& form)
{
    pacer_.Reschedule();
    if (FormWindow* window = Window(form)) {
        // Erased before Discard, so Window(form) returns null from here on, though the widget
        // itself lives until deleteLater runs.
        windows_.erase(&form);
        Discard(*window);
    }
    // Exiting the form's modal loop lets RunModal see the form is no longer loaded and return.
    for (auto& [modalForm, loop] : modalLoops_) {
        if (modalForm == &form)
            loop->exit();
    }
    // The windows still open deliver their pending geometry once the unloaded one is gone.
    for (auto& [other, window] : windows_)
        window->DeliverPendingGeometry();
}

// The window may be the one whose event is being handled right now, so it
// goes once control is back in the event loop.
void QtFace::Discard(FormWindow& window)
{
    window.Detach();
    window.hide();
    window.deleteLater();
}

void QtFace::RunModal(Form& form)
{
    // The loop lives on this stack frame, so its pointer in modalLoops_ must be erased before
    // returning.
    QEventLoop loop;
    modalLoops_.emplace_back(&form, &loop);
    pacer_.Nest();
    // exec is run again after any exit that leaves the form loaded and the program running, so
    // only an unload or the end of the program ends the modal.
    while (form.Loaded() && !app_->Ended())
        loop.exec();
    pacer_.Unnest();
    // Removes exactly this form and loop pair, leaving any other modal loops in place.
    std::erase(modalLoops_, std::pair<const Form*, QEventLoop*>(&form, &loop));
}

// The handler waits for the box: no time passes for the program.
void QtFace::MessageBox(const MessageBoxRequest& request)
{
    // The pacer is held for as long as the box blocks.
    pacer_.Hold();
    ShowMessageBox(ActiveWindow(), request, acknowledgeAfter_);
    pacer_.Release();
}

void QtFace::PlaySound(const std::string& path)
{
    sounds_.Play(path);
}

namespace {

// Swallows the player's keys, clicks and pointer moves while a handler
// waits; everything else (painting, the window manager's requests, the close
// box) goes on.
class InputHold : public QObject {
public:
    // Installed on the application object, the filter sees the events of every object while this
    // InputHold lives.
    InputHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHold() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        // Returning true drops the event; every other type goes through.
        case QEvent::TabletMove: return true;
        default: return false;
        }
    }
};

}  // namespace

// The handler waits in real time; the program's clock stands still.
void QtFace::Pause(std::chrono::milliseconds time)
{
    // Destroyed last, after the pacer is released, so input stays blocked for the whole wait.
    InputHold hold;
    pacer_.Hold();
    QEventLoop loop;
    // The timer quits the loop after `time`; the nested loop keeps painting and other events going
    // meanwhile.
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
    pacer_.Release();
}

void QtFace::Sync(Form& form, const std::vector<ControlChange>& changes)
{
    if (FormWindow* window = Window(form))
        window->Sync(changes);
}

void QtFace::NextDueChanged()
{
    pacer_.Reschedule();
}

void QtFace::ProgramEnded()
{
    // Each modal loop is exited after the windows go, so each RunModal finds the program ended and
    // returns; then the main event loop is told to exit with 0.
    pacer_.Stop();
    for (auto& [form, window] : windows_)
        Discard(*window);
    windows_.clear();
    for (auto& [form, loop] : modalLoops_)
        loop->exit();
    QCoreApplication::exit(0);
}

void QtFace::ReportRuntimeError(const RuntimeError& error)
{
    pacer_.Hold();
    ShowRuntimeError(ActiveWindow(), app_->Title(), error, acknowledgeAfter_);
    pacer_.Release();
}

Single QtFace::TextWidth(const Font& font, const std::string& text)
{
    // Qt's fractional advance of the text in that font, converted with ToTwips.
    return ToTwips(QFontMetricsF(ToQFont(font)).horizontalAdvance(ToQString(text)));
}

QWidget* QtFace::ActiveWindow() const
{
    const Form* active = app_ ? app_->ActiveForm() : nullptr;
    FormWindow* window = active ? Window(*active) : nullptr;
    // Null when the active form has no window or it is hidden, so the box then has no parent
    // window.
    return window && window->isVisible() ? window : nullptr;
}

const QWidget* QtFace::OwnerOf(const Form& form) const
{
    const auto& stack = app_->ModalStack();
    auto found = std::ranges::find(stack, &form);
    // With the modal stack [Main, A, B], B opens over A; a form first on the stack or not on it
    // opens over the main form.
    const Form* owner = found != stack.end() && found != stack.begin() ? *(found - 1) : app_->MainForm();
    // A form never owns itself, so the main form gets null.
    const FormWindow* window = owner && owner != &form ? Window(*owner) : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

}  // namespace tk::qt
