#pragma once

#include "common/Module1.h"
#include "scores/FrmNameDesign.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Form.h"
#include "toolkit/TextBox.h"

// The name-entry window, opened by the game window's Save button: the player
// types a name and OK stores the score under it, then shows the table.
class FrmName : public tk::Form {
public:
    FrmName(tk::Application& app, Module1& module);

    tk::TextBox Text1{"Text1"};
    tk::CommandButton Command1{"Command1"};

    void Command1_Click();

private:
    Module1& module_;
};
