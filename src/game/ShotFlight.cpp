#include "game/frmGame.h"

#include "game/Rules.h"

using rules::MissPenalty;
using rules::ReadyColor;

// Ends the shot: parks it hidden above the launcher, shows "Ready" and
// settles the score. A shot that earned points is not charged as a miss;
// every other shot fired since the last settlement costs 5 points a stage.
void frmGame::ResBullet(const tk::Integer& myPoint)
{
    FixLines(1);
    BulletPic.Visible(false);
    BulletPic.Top(Launcher.Top() - BulletPic.Height());
    BulletPic.Left(Launcher.Width() / 2 + Launcher.Left());
    ShotFlying = false;
    LblReady.ForeColor(ReadyColor);
    LblReady.Caption("Ready");
    if (myPoint > 0)
        ShotsFired = ShotsFired - 1;
    module_.Score = module_.Score + myPoint - ShotsFired * MissPenalty * Stage;
    ShotsFired = 0;
    LblScore.Caption("Score : " + tk::Str(module_.Score));
}
