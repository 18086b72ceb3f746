#include "game/frmGame.h"

#include <memory>

#include "game/Rules.h"
#include "scores/FrmName.h"
#include "toolkit/Application.h"

using rules::LastStage;
using rules::TargetCount;

// All eleven targets are down: advance to the next stage, faster and worth
// more, behind a five-second panel; after the last stage, end the game.
void frmGame::GameUp()
{
    if (Stage != LastStage) {
        HitCount = 0;
        Blown.Visible(false);
        Stage = Stage + 1;
        TargetStep = tk::CInt(TargetStep.value() + TargetStep.value() / 2.0);
        HitPoints = tk::CInt(HitPoints.value() + HitPoints.value() / 2.0);
        Lblstage(0).Caption("Stage -- " + tk::Str(Stage));
        Lblstage(1).Caption("Points = " + tk::Str(HitPoints));
        Lblstage(2).Caption("Stage : " + tk::Str(Stage));
        Frame1.Visible(true);
        Timer2.Enabled(true);
        Timer1.Enabled(false);
        return;
    }
    MousePointer(tk::MousePointer::Default);
    Timer1.Enabled(false);
    Timer2.Enabled(false);
    Lblstage(0).Caption("Game Finished");
    Lblstage(1).Caption("Final Score : " + tk::Str(module_.Score));
    Lblstage(2).Caption("Stage : " + tk::Str(Stage));
    CmdExit.Visible(true);
    CmdReplay.Visible(true);
    CmdSave.Visible(true);
    Frame1.Visible(true);
}

// Saves the finished game's score: the name window, and the table after it,
// run modally; the button serves once per game however they were closed.
void frmGame::CmdSave_Click()
{
    {
        auto nameWindow = std::make_unique<FrmName>(App(), module_);
        App().ShowModal(*nameWindow);
    }
    CmdSave.Enabled(false);
}

// A new game in the same window. Captions stay until play rewrites them and
// the targets start from where they were hit.
void frmGame::CmdReplay_Click()
{
    CmdSave.Enabled(true);
    HitCount = 0;
    InitNow();
    for (int Index = 0; Index < TargetCount; ++Index)
        Picture1(Index).Visible(true);
    CmdReplay.Visible(false);
    CmdSave.Visible(false);
    CmdExit.Visible(false);
    Frame1.Visible(false);
    Timer1.Enabled(true);
    module_.EntryMarked = false;
    module_.PlayerName.clear();
}

void frmGame::CmdExit_Click()
{
    App().Unload(*this);
}
