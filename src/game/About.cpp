#include "game/frmGame.h"

#include "toolkit/Application.h"

namespace {

constexpr const char* AboutTitle = "Kavrel";
constexpr const char* AuthorLine = "Written by the Kavrel developers";
constexpr const char* ContactAddress = "kavrel@users.noreply.example";

}  // namespace

void frmGame::mnuABT_Click()
{
    App().MsgBox(std::string("Kavrel") + "\r\n\t" + AuthorLine + "\r\n\tE-mail: " + ContactAddress,
                 tk::MsgBoxIcon::Information, AboutTitle);
}
