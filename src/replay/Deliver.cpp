/*
 * Sends one replay command, by its verb, to the matching Application entry point. Input goes to
 * the game window, while Close, Type and the dialogs' buttons go to the active form. Each branch
 * returns what the Application call returns, or false where no target fits.
 */
#include "replay/Deliver.h"

#include "game/Program.h"
#include "scores/FrmName.h"
#include "scores/FrmScores.h"
#include "toolkit/Application.h"

namespace replay {

bool Deliver(tk::Application& app, Program& program, const Command& command)
{
    frmGame& game = program.game;
    tk::Form* active = app.ActiveForm();
    switch (command.verb) {
    case Verb::KeyDown: return app.KeyDown(game, command.code);
    case Verb::KeyPress: return app.KeyPress(game, command.code);
    case Verb::MouseMove: return app.MouseMove(game, command.x, command.y);
    case Verb::Click: return app.Click(game);
    case Verb::Resize:
        return app.Resize(game, static_cast<tk::Single>(command.width), static_cast<tk::Single>(command.height));
    case Verb::Frame:
        return app.Reframe(game, static_cast<tk::Single>(command.width), static_cast<tk::Single>(command.height));
    case Verb::Close: return active && app.Close(*active);
    case Verb::Menu:
        // The item is looked up by name across every menu of the game window, and the first match
        // is chosen.
        for (tk::Menu* menu : game.Menus) {
            for (tk::MenuItem* item : menu->Items) {
                if (item->Name == command.name)
                    return app.ChooseMenu(game, *item);
            }
        }
        return false;
    case Verb::Type:
        if (auto* name = dynamic_cast<FrmName*>(active))
            return app.Type(name->Text1, command.text);
        return false;
    case Verb::Button:
        // The game window's three buttons are matched by name first. Any other name presses the OK
        // button of an open name-entry window or score table, and that name is not compared.
        for (tk::CommandButton* button : {&game.CmdSave, &game.CmdReplay, &game.CmdExit}) {
            if (button->Name() == command.name)
                return app.PressButton(*button);
        }
        if (auto* name = dynamic_cast<FrmName*>(active))
            return app.PressButton(name->Command1);
        if (auto* scores = dynamic_cast<FrmScores*>(active))
            return app.PressButton(scores->Command1);
        return false;
    case Verb::Advance:
    case Verb::Dump: break;
    }
    return false;
}

}  // namespace replay
