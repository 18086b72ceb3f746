#pragma once

#include <cstdint>
#include <string>

#include "toolkit/Numeric.h"

namespace tk {

class Form;

// One input the program takes through the Application's entry points: what
// a window takes, or time let pass (Advance, which no window takes).
struct Input {
    enum class Kind { KeyDown, KeyPress, MouseMove, Click, Menu, Button, Type, Close, Resize, Frame, Advance };

    Kind kind;
    // The window that takes it.
    const Form* form = nullptr;
    int code = 0;                   // key down, key press
    Single x = 0, y = 0;            // pointer; client size (resize); frame size (frame)
    std::string name = {};          // menu item, button
    std::string text = {};          // text box
    std::int64_t milliseconds = 0;  // advance
};

// Sees the inputs the program takes, in order, each before its handler
// runs, and the moments a script of them needs: the main window created and
// a modal window starting to take input.
class InputObserver {
public:
    virtual ~InputObserver() = default;
    // The main window has its frame and its load handler runs next.
    virtual void WindowCreated(const Form& form) = 0;
    virtual void InputTaken(const Input& input) = 0;
    // A modal window takes input now, while the handler that showed it waits.
    virtual void ModalWaiting(const Form& form) = 0;
};

}  // namespace tk
