#include "game/frmGame.h"

#include "game/Rules.h"

using rules::TargetCount;
using rules::Tolerance;

// Tests the shot's top-left corner against the visible targets and destroys
// the first one hit, lowest index first. The test point is taken in whole
// twips (32-bit, so a shot far right on a very wide window still fits).
void frmGame::BulletHit()
{
    const tk::Long x = tk::CLng(BulletPic.Left());
    const tk::Long y = tk::CLng(BulletPic.Top());
    const tk::Single xLow = tk::Long(x - tk::Long(Tolerance)).toSingle();
    const tk::Single xHigh = tk::Long(x + tk::Long(Tolerance)).toSingle();
    const tk::Single xs = x.toSingle();
    const tk::Single ys = y.toSingle();
    for (int i = 0; i < TargetCount; ++i) {
        Bullet& target = Picture1(i);
        const tk::Single L = target.Left();
        const tk::Single W = target.Width();
        const tk::Single Tp = target.Top();
        const tk::Single H = target.Height();
        const tk::Single w = BulletPic.Width();
        const tk::Single shotRight = L + w;
        const tk::Single targetRight = L + W;
        const tk::Single targetBottom = Tp + H;
        const bool nearLeftEdge = xLow <= L && L <= xHigh;
        const bool narrowTarget = shotRight >= xLow && targetRight <= xHigh;
        const bool overTarget = L <= xs && targetRight >= xs;
        if ((nearLeftEdge || narrowTarget || overTarget) && target.Visible() && Tp <= ys && targetBottom >= ys) {
            Blown.Move(BulletPic.Left(), BulletPic.Top());
            Blown.Visible(true);
            Blown.ZOrder(0);
            module_.PlaySoundEffect(0);
            ResBullet(HitPoints);
            target.Visible(false);
            HitCount = HitCount + 1;
            return;
        }
    }
}
