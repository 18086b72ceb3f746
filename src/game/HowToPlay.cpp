#include "game/frmGame.h"

#include <string>

#include "common/Texts.h"
#include "game/Rules.h"
#include "toolkit/Application.h"

namespace {

// Lines end with CR LF, as in every message box of the game.
std::string HowToPlayText()
{
    return "Steer the launcher along the bottom of the window: with the arrow keys in keyboard mode, "
           "with the pointer in mouse mode. The Control menu switches between the two.\r\n"
           "\r\n"
           "Fire with a click or with Enter. One shot flies at a time.\r\n"
           "\r\n"
           "A hit earns the stage's points. A shot that reaches the top without a hit costs " +
           std::to_string(rules::MissPenalty) +
           " points times the stage.\r\n"
           "\r\n"
           "Hit all " +
           texts::CountInWords(rules::TargetCount) + " targets to reach the next stage; after stage " +
           std::to_string(rules::LastStage) + " the game is over.";
}

}  // namespace

// Help > How to Play (F1): the controls and the scoring, for a first game.
void frmGame::mnuHowToPlay_Click()
{
    App().MsgBox(HowToPlayText(), tk::MsgBoxIcon::Information, std::string(texts::Title));
}
