#pragma once

#include <map>
#include <utility>
#include <vector>

#include "toolkit/Face.h"
#include "toolkit/qt/SoundPlayer.h"
#include "toolkit/qt/TimerBank.h"

class QEventLoop;
class QWidget;

namespace tk {
class Application;
}

namespace tk::qt {

class FormWindow;

// The Qt face: a real window for every loaded Form, a precise QTimer for
// every window timer, Qt message boxes and sound effects. Input reaches the
// program only through the Application's entry points. Needs a QApplication.
class QtFace : public Face {
public:
    QtFace();
    ~QtFace() override;
    QtFace(const QtFace&) = delete;
    QtFace& operator=(const QtFace&) = delete;

    void Attach(Application& app) { app_ = &app; }

    // The window of a loaded Form, or null.
    FormWindow* Window(const Form& form) const;

    // Face
    std::string ApplicationFolder() const override;
    std::string UserDataFolder() const override;
    void FormLoaded(Form& form) override;
    void FormShown(Form& form) override;
    void FormUnloaded(Form& form) override;
    void RunModal(Form& form) override;
    void MessageBox(const MessageBoxRequest& request) override;
    void PlaySound(const std::string& path) override;
    void Pause(std::chrono::milliseconds time) override;
    void Sync(Form& form, const std::vector<ControlChange>& changes) override;
    void ProgramEnded() override;
    void ReportRuntimeError(const RuntimeError& error) override;
    Single TextWidth(const Font& font, const std::string& text) override;

private:
    // The window a message box stands over: the one taking input.
    QWidget* ActiveWindow() const;
    // The window a newly shown one opens over: the one below it in the
    // stack of modal windows, or the main window.
    const QWidget* OwnerOf(const Form& form) const;
    void Discard(FormWindow& window);

    Application* app_ = nullptr;
    std::map<const Form*, FormWindow*> windows_;
    std::vector<std::pair<const Form*, QEventLoop*>> modalLoops_;
    TimerBank timers_;
    SoundPlayer sounds_;
};

}  // namespace tk::qt
