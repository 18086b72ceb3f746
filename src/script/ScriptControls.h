#pragma once

#include <span>
#include <string_view>

#include "game/frmGame.h"

class Program;

namespace tk {
class CommandButton;
class Form;
struct MenuItem;
class TextBox;
}  // namespace tk

namespace replay {

// The game's buttons and menu items that a script names, each once: the
// script reader accepts these names, the dispatch finds the controls by
// them, the recorder and the snapshot look them up here. A button scripts
// can press is one entry in ScriptControls.cpp.
struct ScriptButton {
    std::string_view name;
    // The game window's button; null for the OK button of the modal window
    // taking input (the name entry's or the high-score table's).
    tk::CommandButton frmGame::*gameButton = nullptr;
    // Pressed, it ends the program: a recording closes with the game's
    // snapshot before it.
    bool endsProgram = false;
};

struct ScriptMenuItem {
    std::string_view name;
    // The snapshot shows its check mark.
    bool checkable = false;
};

// In the order the snapshot shows them.
std::span<const ScriptButton> ScriptButtons();
std::span<const ScriptMenuItem> ScriptMenuItems();

// The entry of that name, or null.
const ScriptButton* FindScriptButton(std::string_view name);
const ScriptMenuItem* FindScriptMenuItem(std::string_view name);

// The button of that name a player could press now, with the window
// `active` taking input; null when there is none.
tk::CommandButton* PressableButton(Program& program, std::string_view name, tk::Form* active);
// The game window's menu item of that name, or null.
tk::MenuItem* GameMenuItem(const Program& program, std::string_view name);
// The text box a script types into: the name-entry window's, when it is
// the window `active`; null otherwise.
tk::TextBox* TypingBox(tk::Form* active);

}  // namespace replay
