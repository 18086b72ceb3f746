#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/Face.h"
#include "toolkit/Font.h"
#include "toolkit/Input.h"
#include "toolkit/Picture.h"
#include "toolkit/RuntimeError.h"
#include "toolkit/VirtualClock.h"

namespace tk {

class CommandButton;
class Form;
class TextBox;
class Timer;
struct MenuItem;

// The running program: its windows, its resources, its time and the entry
// points through which a face delivers input and lets time pass. Every
// handler runs to its end through one of these entry points; a run-time error
// that no procedure traps ends the program there. It is the only part of the
// program that talks to the face: what the controls change is handed to
// the face once at the end of each entry point, and before the program
// shows a window or waits in a modal window, a message box or a pause.
//
// The program's one clock is here: the window timers fall due on it, each
// scheduled as the program starts, stops or retimes it, and it moves only
// through Advance, which a face calls as its real time passes (the Qt face's
// pacing timer) or as a script says (`advance`).
class Application {
public:
    explicit Application(tk::Face& face);
    // The program's title, the default title of its message boxes; the
    // program sets it.
    const std::string& Title() const { return title_; }
    void Title(std::string value) { title_ = std::move(value); }
    // The application folder, without a trailing separator; empty when it
    // cannot be known.
    std::string Path() const;
    // The folder for the player's own files of every program; empty when
    // there is none.
    std::string UserDataFolder() const;
    // Starts playing a wave file and returns at once; failures are silent.
    void PlaySound(const std::string& path);
    // Width, in twips, of a caption on one line in the given font.
    Single TextWidth(const Font& font, const std::string& text) const;
    // Brings what the user sees up to date with every change so far.
    void Refresh();
    // Whether the face shows the windows, so that what changes is noted.
    bool ShowsWindows() const { return showsWindows_; }

    void RegisterBitmap(int id, std::span<const std::uint8_t> bytes);
    // A fresh picture of the program's bitmap resource `id`; run-time error
    // 326 when there is none.
    Picture LoadResPicture(int id) const;

    // Windows.
    void Load(Form& form);
    void Show(Form& form);
    // Shows the window modally and returns once it has been unloaded.
    void ShowModal(Form& form);
    void Unload(Form& form);
    // Ends the program at once: no further handler of any window runs.
    [[noreturn]] void End();
    bool Ended() const { return ended_; }
    void MsgBox(const std::string& prompt, MsgBoxIcon icon, const std::string& title);
    // Lets `time` pass inside a handler: the windows stay alive and answer
    // their close boxes, but no other input and no timer tick is taken
    // until the handler goes on. ProgramEnded when a close box ended the
    // program meanwhile.
    void Wait(std::chrono::milliseconds time);

    Form* MainForm() const { return mainForm_; }
    // The window that takes input: the top modal window, or the main window.
    Form* ActiveForm() const;
    const std::vector<Form*>& ModalStack() const { return modalStack_; }

    // The program's time in milliseconds, and when the next window timer
    // falls due on it (nothing while no timer runs).
    std::int64_t Now() const { return clock_.Now(); }
    std::optional<std::int64_t> NextDue() const { return clock_.NextDue(); }
    // Sees every timer tick before it runs, for a face's timing log; empty
    // for nobody.
    void TraceTimerTicks(std::function<void(const Timer&)> trace) { traceTick_ = std::move(trace); }

    // Who sees the inputs taken, for a recording; null for nobody.
    void Observe(InputObserver* observer) { observer_ = observer; }
    // Which inputs are let through beyond what a person could deliver (a
    // script playing the game keeps the player's input out); empty for all.
    void Gate(std::function<bool(const Input&)> admits) { gate_ = std::move(admits); }

    // Entry points. Each returns false, changing nothing, when a person could
    // not deliver the input now (a window blocked by a modal one, a hidden or
    // disabled button, the program ended) or the gate keeps it out.
    void Start(Form& mainForm);
    bool KeyDown(Form& form, int keyCode);
    bool KeyPress(Form& form, int keyAscii);
    // A key as the keyboard delivers it: its KeyDown, then the character it
    // types, each when there is one, in one entry point.
    bool Keystroke(Form& form, std::optional<int> keyCode, std::optional<int> keyAscii);
    bool MouseMove(Form& form, Single x, Single y);
    bool Click(Form& form);
    bool ChooseMenu(Form& form, MenuItem& item);
    bool PressButton(CommandButton& button);
    bool Type(TextBox& textBox, const std::string& text);
    bool Close(Form& form);
    bool Resize(Form& form, Single clientWidth, Single clientHeight);
    // The window manager gives the window another frame: the outer size
    // follows while the client area stays, and the resize handler runs.
    bool Reframe(Form& form, Single frameWidth, Single frameHeight);
    // The face reports the frame a window is created with, menu bar
    // included, before its load handler runs. No handler runs.
    void Framed(Form& form, Single frameWidth, Single frameHeight);
    bool TimerTick(Timer& timer);
    // Lets `milliseconds` of the program's time pass (none when not above 0):
    // every timer that falls due on the way ticks in time order, a tick due
    // exactly at the new time included; among ticks due at the same time, the timer
    // scheduled first. A tick may let time pass itself (a modal window taking
    // a script's lines); time never goes back, and stops at the last moment
    // it can hold. The observer sees it as an input; the gate does not keep
    // it out.
    void Advance(std::int64_t milliseconds);

    // Called by ~Form.
    void Forget(Form& form);
    // Called by a loaded window when one of its timers starts, stops or
    // takes a new interval: it is due one interval from now while it runs.
    void TimerChanged(Timer& timer);

private:
    // Whether `form` takes input now; a close box or a new size is taken
    // while a handler waits too.
    bool TakesInput(const Form& form, bool duringWait = false) const;
    template <class Handler>
    bool Run(Handler&& handler);
    // Whether the gate lets the input through; the observer sees it if so.
    bool Admit(const Input& input);
    // The program has ended: no timer ticks any more, and the face stops.
    void Stop();

    tk::Face& face_;
    const bool showsWindows_;
    std::string title_;
    // The loaded windows, in the order they were loaded.
    std::vector<Form*> loaded_;
    std::map<int, std::span<const std::uint8_t>> bitmaps_;
    Form* mainForm_ = nullptr;
    std::vector<Form*> modalStack_;
    bool ended_ = false;
    int waiting_ = 0;
    InputObserver* observer_ = nullptr;
    std::function<bool(const Input&)> gate_;
    std::function<void(const Timer&)> traceTick_;
    VirtualClock clock_;
};

}  // namespace tk
