#include "game/frmGame.h"

#include "game/Rules.h"
#include "toolkit/KeyCodes.h"

using rules::BusyColor;
using rules::KeyMargin;
using tk::vbKeyLeft;
using tk::vbKeyReturn;
using tk::vbKeyRight;

// Mouse mode: the launcher's centre follows the pointer, unclamped.
void frmGame::Form_MouseMove(int Button, int Shift, tk::Single X, tk::Single Y)
{
    (void)Button, (void)Shift, (void)Y;
    if (!mnuMouse.Checked)
        return;
    Launcher.Left(X - Launcher.Width() / 2);
}

// Keyboard mode: each arrow steps the launcher by half its width. The limit
// is tested before the step, so the last step may carry it past the margin.
void frmGame::Form_KeyDown(int& KeyCode, int Shift)
{
    (void)Shift;
    if (mnuMouse.Checked)
        return;
    if (Launcher.Left() > KeyMargin && KeyCode == vbKeyLeft)
        Launcher.Left(Launcher.Left() - Launcher.Width() / 2);
    const tk::Single rightLimit = Width() - Launcher.Width() - KeyMargin;
    if (rightLimit > Launcher.Left() && KeyCode == vbKeyRight)
        Launcher.Left(Launcher.Left() + Launcher.Width() / 2);
}

// Enter fires, in either mode.
void frmGame::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyReturn)
        Form_Click();
}

// Fires the one shot from above the launcher's centre, unless it is already
// in the air.
void frmGame::Form_Click()
{
    if (ShotFlying)
        return;
    ShotsFired = ShotsFired + 1;
    FixLines(2);
    BulletPic.Visible(true);
    BulletPic.Left(Launcher.Width() / 2 + Launcher.Left());
    BulletPic.Top(Launcher.Top() - BulletPic.Height());
    module_.PlaySoundEffect(1);
    ShotFlying = true;
    LblReady.ForeColor(BusyColor);
    LblReady.Caption("Busy");
}

// Either menu item switches the mode, whatever its own mark.
void frmGame::mnuMouse_Click()
{
    if (mnuMouse.Checked) {
        mnukey.Checked = true;
        mnuMouse.Checked = false;
    } else {
        mnukey.Checked = false;
        mnuMouse.Checked = true;
    }
}

void frmGame::mnukey_Click()
{
    if (mnukey.Checked) {
        mnukey.Checked = false;
        mnuMouse.Checked = true;
    } else {
        mnukey.Checked = true;
        mnuMouse.Checked = false;
    }
}
