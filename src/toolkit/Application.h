#pragma once

#include <chrono>
#include <functional>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/Host.h"
#include "toolkit/Input.h"
#include "toolkit/Picture.h"
#include "toolkit/RuntimeError.h"

namespace tk {

class CommandButton;
class Form;
class TextBox;
class Timer;
struct MenuItem;

// The running program: its windows, its resources and the entry points
// through which either face delivers input and timer ticks. Every handler
// runs to its end through one of these entry points; a run-time error that no
// procedure traps ends the program there.
class Application {
public:
    explicit Application(tk::Host& host);

    tk::Host& Host() const { return host_; }
    // The program's title, the default title of its message boxes; the
    // program sets it.
    const std::string& Title() const { return title_; }
    void Title(std::string value) { title_ = std::move(value); }
    // The application folder, without a trailing separator; empty when it
    // cannot be known.
    std::string Path() const;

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

    // Who sees the inputs taken, for a recording; null for nobody.
    void Observe(InputObserver* observer) { observer_ = observer; }
    // Which inputs are let through beyond what a person could deliver (a
    // script playing the game keeps the player's input out); empty for all.
    void Gate(std::function<bool(const Input&)> admits) { gate_ = std::move(admits); }

    // Entry points. Each returns false, changing nothing, when a person could
    // not deliver the input now (a window blocked by a modal one, a hidden or
    // disabled button, the program ended) or the gate keeps it out.
    bool Start(Form& mainForm);
    bool KeyDown(Form& form, int keyCode);
    bool KeyPress(Form& form, int keyAscii);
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
    bool TimerTick(Timer& timer);

    // Called by ~Form.
    void Forget(Form& form);

private:
    // Whether `form` takes input now; a close box or a new size is taken
    // while a handler waits too.
    bool TakesInput(const Form& form, bool duringWait = false) const;
    template <class Handler>
    bool Run(Handler&& handler);
    // Whether the gate lets the input through; the observer sees it if so.
    bool Admit(const Input& input);

    tk::Host& host_;
    std::string title_;
    std::map<int, std::span<const std::uint8_t>> bitmaps_;
    Form* mainForm_ = nullptr;
    std::vector<Form*> modalStack_;
    bool ended_ = false;
    int waiting_ = 0;
    InputObserver* observer_ = nullptr;
    std::function<bool(const Input&)> gate_;
};

}  // namespace tk
