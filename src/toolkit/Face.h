#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "toolkit/Control.h"
#include "toolkit/Font.h"
#include "toolkit/Numeric.h"

namespace tk {

class Form;
class RuntimeError;

enum class MsgBoxIcon { None, Information, Critical };

struct MessageBoxRequest {
    std::string Prompt;
    std::string Title;
    MsgBoxIcon Icon = MsgBoxIcon::None;
};

// The face that shows the program: real windows on Qt, or the headless face
// run by script. Only the Application talks to it, telling it what the
// program does; the face delivers input, the passing of time and what it
// learns of its windows back through the Application's entry points, and
// writes into the program nowhere else.
class Face {
public:
    virtual ~Face() = default;

    // The folder of the program, where it keeps its files; empty when it
    // cannot be known.
    virtual std::string ApplicationFolder() const = 0;
    // The folder for the player's own files of every program (the
    // application's own folder is left out); empty when there is none.
    virtual std::string UserDataFolder() const = 0;

    // A window was created (before its load handler runs). The face reports
    // the frame it will have through Application::Framed before it returns.
    virtual void FormLoaded(Form& form) = 0;
    // Show the window. The face then reports its client size through
    // Application::Resize, which runs the window's resize handler.
    virtual void FormShown(Form& form) = 0;
    virtual void FormUnloaded(Form& form) = 0;
    // Wait, delivering events, until the window is unloaded or the program
    // has ended.
    virtual void RunModal(Form& form) = 0;
    // Show a message box and return once it has been acknowledged.
    virtual void MessageBox(const MessageBoxRequest& request) = 0;
    // Start playing a wave file and return at once; failures are not
    // reported.
    virtual void PlaySound(const std::string& path) = 0;
    // Let `time` pass while a handler waits: the windows keep painting and
    // answering the window manager, and a close box is delivered; no other
    // input is.
    virtual void Pause(std::chrono::milliseconds time) = 0;
    // Whether the face shows the windows. A face without a display (the
    // headless one) has nothing to bring up to date: what the controls
    // change is then not noted, and it is never synced.
    virtual bool ShowsWindows() const = 0;
    // The controls of a loaded window that changed since it was last
    // synced, each once with everything that changed: bring what the user
    // sees up to date with them and with the window's menus.
    virtual void Sync(Form& form, const std::vector<ControlChange>& changes) = 0;
    // A timer started, stopped or took a new interval, as the program
    // changed it: the next moment Application::NextDue gives may be another.
    // A face that lets time pass as real time does asks again.
    virtual void NextDueChanged() = 0;
    // The program has ended: stop delivering events.
    virtual void ProgramEnded() = 0;
    // An untrapped run-time error is ending the program.
    virtual void ReportRuntimeError(const RuntimeError& error) = 0;
    // Width, in twips, of a caption on one line in the given font.
    virtual Single TextWidth(const Font& font, const std::string& text) = 0;
};

}  // namespace tk
