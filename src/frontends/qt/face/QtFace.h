#pragma once

#include <QString>
#include <Qt>
#include <chrono>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "frontends/qt/face/Pacer.h"
#include "frontends/qt/face/SoundPlayer.h"
#include "toolkit/Face.h"

class QEventLoop;
class QWidget;

namespace tk {
class Application;
}

namespace tk::qt {

class FormWindow;

// The Qt face: a real window for every loaded Form, the program's time let
// pass in step with real time, Qt message boxes and sound effects. Input
// reaches the program only through the Application's entry points, at the
// program's time. Needs a QApplication.
class QtFace : public Face {
public:
    QtFace();
    ~QtFace() override;
    QtFace(const QtFace&) = delete;
    QtFace& operator=(const QtFace&) = delete;

    void Attach(Application& app);

    // The window of a loaded Form, or null.
    FormWindow* Window(const Form& form) const;

    // What lets the program's time pass.
    Pacer& Pacing() { return pacer_; }
    // The frame the main window is created with, in place of the one its
    // window has before the window manager frames it; given before the
    // program starts.
    void StartFrame(Single width, Single height);
    // Message boxes close themselves with their OK button after `time`, as
    // a script plays them; nothing for the player to close them.
    void AcknowledgeMessageBoxes(std::optional<std::chrono::milliseconds> time);
    // A key from a device that stands for keys, pressed on the window that
    // takes input: FormWindow::KeyInput, the one way in for keys. Returns
    // whether the key was used up.
    bool KeyInput(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text = {});
    // Each window delivers the size and frame its window manager gave it, if
    // the program does not have them yet (as when a script set others).
    void DeliverWindowGeometry();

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
    bool ShowsWindows() const override { return true; }
    void Sync(Form& form, const std::vector<ControlChange>& changes) override;
    void NextDueChanged() override;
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
    Pacer pacer_;
    std::optional<std::pair<Single, Single>> startFrame_;
    std::optional<std::chrono::milliseconds> acknowledgeAfter_;
    SoundPlayer sounds_;
};

}  // namespace tk::qt
