/*
 * Holds the fixed tables of the buttons and menu items a script may name, and turns those names
 * into live controls. FindScriptButton and FindScriptMenuItem search the tables in order.
 * PressableButton maps a table entry to one of two things: a member of the game window, through
 * its pointer-to-member, or, for an entry without one, the OK button of whichever modal window is
 * active, picked by its dynamic type. GameMenuItem and TypingBox look at the program's windows at
 * the moment they are called.
 */
#include "script/ScriptControls.h"

#include <algorithm>
#include <array>

#include "game/Program.h"
#include "scores/FrmName.h"
#include "scores/FrmScores.h"

namespace replay {

namespace {

// The order here is the order ScriptButtons returns; `Command1` has no game-window member, so it
// resolves to the active modal window's OK button, and only `CmdExit` is marked as ending the
// program.
constexpr std::array<ScriptButton, 4> Buttons{{
    {"CmdSave", &frmGame::CmdSave, false},
    {"CmdReplay", &frmGame::CmdReplay, false},
    {"CmdExit", &frmGame::CmdExit, true},
    {"Command1", nullptr, false},
}};

constexpr std::array<ScriptMenuItem, 4> MenuItems{{
    {"mnuMouse", true},
    {"mnukey", true},
    {"mnuHowToPlay", false},
    {"mnuABT", false},
}};

// The OK button of the modal window taking input.
tk::CommandButton* ModalOk(tk::Form* active)
{
    // A window of neither type gives null, so `button Command1` cannot be pressed while the game
    // window itself is the active one.
    if (auto* name = dynamic_cast<FrmName*>(active))
        return &name->Command1;
    if (auto* scores = dynamic_cast<FrmScores*>(active))
        return &scores->Command1;
    return nullptr;
}

}  // namespace

std::span<const ScriptButton> ScriptButtons()
{
    return Buttons;
}

std::span<const ScriptMenuItem> ScriptMenuItems()
{
    return MenuItems;
}

const ScriptButton* FindScriptButton(std::string_view name)
{
    auto found = std::find_if(Buttons.begin(), Buttons.end(),
                              [&](const ScriptButton& button) { return button.name == name; });
    return found == Buttons.end() ? nullptr : &*found;
}

const ScriptMenuItem* FindScriptMenuItem(std::string_view name)
{
    auto found = std::find_if(MenuItems.begin(), MenuItems.end(),
                              [&](const ScriptMenuItem& item) { return item.name == name; });
    return found == MenuItems.end() ? nullptr : &*found;
}

tk::CommandButton* PressableButton(Program& program, std::string_view name, tk::Form* active)
{
    const ScriptButton* button = FindScriptButton(name);
    if (!button)
        return nullptr;
    // For example, `CmdSave` gives the game window's CmdSave whatever window is active, `Command1`
    // gives ModalOk(active), and an unknown name gives null.
    return button->gameButton ? &(program.game.*button->gameButton) : ModalOk(active);
}

tk::MenuItem* GameMenuItem(const Program& program, std::string_view name)
{
    // This searches every item of every game menu and returns the first match; it does not check
    // the MenuItems table, so names are limited to that table only by the reader.
    for (tk::Menu* menu : program.game.Menus) {
        for (tk::MenuItem* item : menu->Items) {
            if (item->Name == name)
                return item;
        }
    }
    return nullptr;
}

tk::TextBox* TypingBox(tk::Form* active)
{
    auto* name = dynamic_cast<FrmName*>(active);
    return name ? &name->Text1 : nullptr;
}

}  // namespace replay
