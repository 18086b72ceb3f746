#pragma once

#include "scores/FrmScoresDesign.h"
#include "toolkit/Arrays.h"
#include "toolkit/CommandButton.h"
#include "toolkit/Form.h"
#include "toolkit/Image.h"
#include "toolkit/Label.h"

// The high-score window: the title, ten rows of the table, the marker beside
// the player's entry and OK. scores::ShowScores fills the rows.
class FrmScores : public tk::Form {
public:
    explicit FrmScores(tk::Application& app);

    tk::Label Label1{"Label1"};
    tk::ControlArray<tk::Label> Label2{"Label2", 10};
    tk::Image Image1{"Image1"};
    tk::CommandButton Command1{"Command1"};

    void Command1_Click();
};
