/*
 * Help > About: a message box with the title, then a credit line and a contact e-mail, each on its
 * own tab-indented line.
 */
#include "game/frmGame.h"

#include "common/Texts.h"
#include "toolkit/Application.h"

namespace {

constexpr const char* ContactAddress = "kavrel@users.noreply.example";

}  // namespace

void frmGame::mnuABT_Click()
{
    const std::string title(texts::Title);
    App().MsgBox(title + "\r\n\tWritten by the " + title + " developers\r\n\tE-mail: " + ContactAddress,
                 tk::MsgBoxIcon::Information, title);
}
