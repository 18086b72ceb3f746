/*
 * Turns one parsed Command into a call on the game's Application. The active form is looked up
 * afresh for each command, so a modal window changes where close, type and button go. Each case
 * returns the Application's own result, or false when the control it needs cannot be found.
 */
#include "script/ScriptInput.h"

#include "game/Program.h"
#include "script/ScriptControls.h"
#include "toolkit/Application.h"

namespace replay {

namespace {

// Script sizes are whole twips; this only converts the number.
tk::Single Twips(std::uint32_t value)
{
    return static_cast<tk::Single>(value);
}

}  // namespace

bool ScriptInput::Deliver(const Command& command)
{
    frmGame& game = program_.game;
    tk::Application& app = game.App();
    tk::Form* active = app.ActiveForm();
    // Keys, mouse moves and clicks always go to the game window, not the active form; close goes
    // to the active form and fails when there is none.
    switch (command.verb) {
    case Verb::KeyDown: return app.KeyDown(game, command.code);
    case Verb::KeyPress: return app.KeyPress(game, command.code);
    case Verb::MouseMove: return app.MouseMove(game, command.x, command.y);
    case Verb::Click: return app.Click(game);
    case Verb::Resize: return Resize(game, Twips(command.width), Twips(command.height));
    case Verb::Frame: return app.Reframe(game, Twips(command.width), Twips(command.height));
    case Verb::Close: return active && app.Close(*active);
    case Verb::Menu: {
        tk::MenuItem* item = GameMenuItem(program_, command.name);
        return item && app.ChooseMenu(game, *item);
    }
    case Verb::Type: {
        tk::TextBox* textBox = TypingBox(active);
        return textBox && Type(*textBox, command.text);
    }
    case Verb::Button: {
        tk::CommandButton* button = PressableButton(program_, command.name, active);
        return button && Press(*button);
    }
    // These are not inputs, so passing them here reports them as not delivered.
    case Verb::Advance:
    case Verb::Dump: break;
    }
    return false;
}

bool ScriptInput::Press(tk::CommandButton& button)
{
    return program_.game.App().PressButton(button);
}

bool ScriptInput::Type(tk::TextBox& textBox, const std::string& text)
{
    return program_.game.App().Type(textBox, text);
}

bool ScriptInput::Resize(tk::Form& game, tk::Single width, tk::Single height)
{
    return program_.game.App().Resize(game, width, height);
}

}  // namespace replay
