/*
 * Keeps one FormWindow per loaded Form in windows_, one QTimer per running window timer through
 * timers_, and a stack of nested QEventLoops for forms being run modally. The Application drives
 * it through the Face hooks. FormLoaded makes the window and arms its timers. FormShown opens it
 * over its owner. FormUnloaded drops the timers, discards the window and exits any modal loop
 * waiting on that form. ProgramEnded tears everything down and ends the Qt event loop. Attach must
 * come before any form is loaded, since windows are built with *app_.
 */
#include "toolkit/qt/QtHost.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFontMetricsF>
#include <QTimer>
#include <algorithm>

#include "toolkit/Application.h"
#include "toolkit/Form.h"
#include "toolkit/SystemFolders.h"
#include "toolkit/qt/Convert.h"
#include "toolkit/qt/FormWindow.h"
#include "toolkit/qt/MessageBoxes.h"

namespace tk::qt {

// Checks app_ because a tick that fires before Attach has nowhere to go, so it is dropped.
QtHost::QtHost()
    : timers_([this](Timer& timer) {
          if (app_)
              app_->TimerTick(timer);
      })
{
}

QtHost::~QtHost()
{
    // Only windows still in the map are deleted here; discarded ones were already taken out of the
    // map and left to deleteLater.
    for (auto& [form, window] : windows_)
        delete window;
}

FormWindow* QtHost::Window(const Form& form) const
{
    auto found = windows_.find(&form);
    return found == windows_.end() ? nullptr : found->second;
}

// Taken from the system as bytes: Qt's own answer goes through text and is
// empty for a folder whose name is not valid UTF-8.
std::string QtHost::ApplicationFolder() const
{
    return ProgramFolder();
}

std::string QtHost::UserDataFolder() const
{
    return tk::UserDataFolder();
}

void QtHost::FormLoaded(Form& form)
{
    // Loading the same form again keeps its existing window, but its timers are still brought up
    // to date each time.
    if (!windows_.contains(&form))
        windows_.emplace(&form, new FormWindow(*app_, form));
    for (Timer* timer : form.Timers)
        timers_.Update(*timer);
}

void QtHost::FormShown(Form& form)
{
    // A form with no window is ignored. The second argument tells Open whether the form is on the
    // application's modal stack.
    if (FormWindow* window = Window(form))
        window->Open(OwnerOf(form), std::ranges::find(app_->ModalStack(), &form) != app_->ModalStack().end());
}

void QtHost::FormUnloaded(Form& form)
{
    timers_.Forget(form);
    if (FormWindow* window = Window(form)) {
        // Erased before Discard so that Window() gives null for this form from now on, even while
        // the widget waits for deletion.
        windows_.erase(&form);
        Discard(*window);
    }
    // Exiting makes loop.exec() in RunModal return. Its while then finds the form unloaded and
    // leaves. Every entry for this form is exited.
    for (auto& [modalForm, loop] : modalLoops_) {
        if (modalForm == &form)
            loop->exit();
    }
    for (auto& [other, window] : windows_)
        window->DeliverPendingResize();
}

// The window may be the one whose event is being handled right now, so it
// goes once control is back in the event loop.
void QtHost::Discard(FormWindow& window)
{
    window.Detach();
    // Hidden at once so it leaves the screen even though its deletion waits.
    window.hide();
    window.deleteLater();
}

void QtHost::RunModal(Form& form)
{
    // Recorded in modalLoops_ so that FormUnloaded and ProgramEnded can exit it. The loop is
    // entered again whenever exec returns while the form is still loaded and the program has not
    // ended.
    QEventLoop loop;
    modalLoops_.emplace_back(&form, &loop);
    while (form.Loaded() && !app_->Ended())
        loop.exec();
    // Matched on both the form and this loop's address, so a nested RunModal for the same form
    // keeps its own entry.
    std::erase(modalLoops_, std::pair<const Form*, QEventLoop*>(&form, &loop));
}

void QtHost::MessageBox(const MessageBoxRequest& request)
{
    ShowMessageBox(ActiveWindow(), request);
}

void QtHost::TimerChanged(Timer& timer)
{
    timers_.Update(timer);
}

void QtHost::PlaySound(const std::string& path)
{
    sounds_.Play(path);
}

namespace {

// Swallows the player's keys, clicks and pointer moves while a handler
// waits; everything else (painting, the window manager's requests, the close
// box) goes on.
class InputHold : public QObject {
public:
    InputHold() { QCoreApplication::instance()->installEventFilter(this); }
    ~InputHold() override { QCoreApplication::instance()->removeEventFilter(this); }
    InputHold(const InputHold&) = delete;
    InputHold& operator=(const InputHold&) = delete;

protected:
    // Returning true drops the event before any widget sees it.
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
        case QEvent::TabletMove: return true;
        default: return false;
        }
    }
};

}  // namespace

void QtHost::Pause(std::chrono::milliseconds time)
{
    // The filter is removed when hold goes out of scope. Until then the nested loop still runs
    // timers and painting, so window timers can tick during the pause.
    InputHold hold;
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

void QtHost::Refresh()
{
    for (auto& [form, window] : windows_)
        window->Sync();
}

void QtHost::ProgramEnded()
{
    // Timers are dropped first so that no tick reaches the application during teardown. Then every
    // window is discarded and every modal loop is exited. QCoreApplication::exit(0) ends the main
    // loop with code 0.
    timers_.StopAll();
    for (auto& [form, window] : windows_)
        Discard(*window);
    windows_.clear();
    for (auto& [form, loop] : modalLoops_)
        loop->exit();
    QCoreApplication::exit(0);
}

void QtHost::ReportRuntimeError(const RuntimeError& error)
{
    ShowRuntimeError(ActiveWindow(), app_->Title(), error);
}

Single QtHost::TextWidth(const Font& font, const std::string& text)
{
    // The Qt font's horizontal advance for the text, in pixels, converted to twips.
    return ToTwips(QFontMetricsF(ToQFont(font)).horizontalAdvance(ToQString(text)));
}

QWidget* QtHost::ActiveWindow() const
{
    // Null when there is no application, no active form, no window for it, or a hidden window; the
    // message box then has no parent.
    const Form* active = app_ ? app_->ActiveForm() : nullptr;
    FormWindow* window = active ? Window(*active) : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

const QWidget* QtHost::OwnerOf(const Form& form) const
{
    const auto& stack = app_->ModalStack();
    auto found = std::ranges::find(stack, &form);
    // With a modal stack [A, B, C], C's owner is B. A, at the bottom, and any form not on the
    // stack get the main form. A form is never its own owner.
    const Form* owner = found != stack.end() && found != stack.begin() ? *(found - 1) : app_->MainForm();
    const FormWindow* window = owner && owner != &form ? Window(*owner) : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

}  // namespace tk::qt
