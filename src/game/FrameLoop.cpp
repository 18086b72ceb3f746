#include "game/frmGame.h"

#include "game/Rules.h"

using rules::LeftLimit;
using rules::LowLineDepth;
using rules::ShotClimb;
using rules::TargetCount;
using rules::TopBand;

// One frame step, every 10 ms: clear last step's explosion, move the
// targets, fly the shot and test it, and end the stage once all eleven
// targets have been hit.
void frmGame::Timer1_Timer()
{
    if (Blown.Visible())
        Blown.Visible(false);
    for (tk::Integer Index = 0; Index < TargetCount; Index = Index + 1)
        Animate(Index);
    if (ShotFlying) {
        if (BulletPic.Top() > TopBand)
            BulletPic.Top(BulletPic.Top() - ShotClimb);
        else
            ResBullet(0);
        // Also in the step that has just parked a missed shot.
        BulletHit();
    }
    if (HitCount == TargetCount) {
        Timer1.Enabled(false);
        ResBullet(0);
        GameUp();
    }
}

// Moves one target a step. The wobble flips sign on every call, visible
// target or not, so the pattern of offsets never depends on which targets
// are left. A target turns at a side limit by standing still for one step.
// After a move a target is held between the score label and the lowest line
// at which a shot is tested, so a stage can always be cleared; a window too
// low for that line holds targets only below the label.
void frmGame::Animate(const tk::Integer& Index)
{
    Bullet& target = Picture1(Index.value());
    WobbleStep = -WobbleStep;
    if (!target.Visible())
        return;
    if (!MovingRight[Index.value()]) {
        if (target.Left() > LeftLimit) {
            target.Move(target.Left() - TargetStep.toSingle(), target.Top() + WobbleStep.toSingle());
        } else {
            MovingRight[Index.value()] = true;
            return;
        }
    } else {
        const tk::Single rightEdge = target.Left() + target.Width();
        if (rightEdge < Width()) {
            target.Move(target.Left() + TargetStep.toSingle(), target.Top() + WobbleStep.toSingle());
        } else {
            MovingRight[Index.value()] = false;
            return;
        }
    }
    const tk::Single lowLine = ScaleHeight() - LowLineDepth;
    if (lowLine >= TargetTopLimit.toSingle() && target.Top() > lowLine)
        target.Top(lowLine);
    if (target.Top() < TargetTopLimit.toSingle())
        target.Top(TargetTopLimit.toSingle());
}

// The end of a stage pause: a shot fired during the pause is ended as a
// miss, and the targets come back where each was hit.
void frmGame::Timer2_Timer()
{
    ResBullet(0);
    Timer2.Enabled(false);
    Frame1.Visible(false);
    Timer1.Enabled(true);
    for (int Index = 0; Index < TargetCount; ++Index)
        Picture1(Index).Visible(true);
}
