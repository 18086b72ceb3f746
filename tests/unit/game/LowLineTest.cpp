#include <algorithm>

#include "game/Rules.h"
#include "support/GameFixture.h"

// Targets are held at the lowest line at which a shot is tested: the client
// height less the firing launcher (855), the shot (375) and one climb (150).
class LowLine : public GameFixture {
protected:
    // Lets the targets of the current stage drift for `frames` steps and
    // returns the lowest Top any target reached.
    float LowestTopOver(int frames)
    {
        float lowest = 0;
        for (int frame = 0; frame < frames; ++frame) {
            Frames(1);
            for (int i = 0; i < rules::TargetCount; ++i)
                lowest = std::max(lowest, game.Picture1(i).Top());
        }
        return lowest;
    }
};

TEST_F(LowLine, HoldsAMovedTargetAtTheLineWhereTheWindowHasRoomForIt)
{
    struct Case {
        const char* what;
        float clientHeight;
        float left;
        float top;
        int wobbleBefore;  // flipped by the call: -30 gives a +30 offset
        float topAfter;
    };
    const Case cases[] = {
        {"design size: line 4800, a move below it is held", 6180, 2000, 4790, -30, 4800},
        {"design size: a move onto the line stays", 6180, 2000, 4770, -30, 4800},
        {"design size: a move above the line is untouched", 6180, 2000, 4760, -30, 4790},
        {"design size: a target held at the line bobs up from it", 6180, 2000, 4800, 30, 4770},
        {"a target below the line after a resize is lifted by its next move", 6180, 2000, 5500, 30, 4800},
        {"3000 high: line 1620", 3000, 2000, 1600, -30, 1620},
        {"1695 high: the line is the score label's bottom, 315", 1695, 2000, 300, -30, 315},
        {"1694 high: no line, the rule stands aside", 1694, 2000, 300, -30, 330},
        {"1600 high: no line", 1600, 2000, 1600, -30, 1630},
        {"1600 high: no line, however far down", 1600, 2000, 5000, -30, 5030},
        {"a target turning at the left limit does not move, so is not held", 6180, 50, 5000, -30, 5000},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(app.Resize(game, 9510, c.clientHeight)) << c.what;
        Bullet& target = game.Picture1(3);
        target.Move(c.left, c.top);
        game.MovingRight[3] = false;
        game.WobbleStep = c.wobbleBefore;
        game.Animate(3);
        EXPECT_FLOAT_EQ(target.Top(), c.topAfter) << c.what;
    }
}

TEST_F(LowLine, StageOneLeftAloneForElevenMinutesKeepsEveryTargetWithinReach)
{
    const float lowest = LowestTopOver(11 * 60 * 100);
    EXPECT_EQ(lowest, 4800) << "the targets that creep down are held at the line, and some get there";
    int held = 0;
    for (int i = 0; i < rules::TargetCount; ++i)
        held += game.Picture1(i).Top() >= 4770 ? 1 : 0;
    EXPECT_GE(held, 3) << "targets bobbing at the line after eleven minutes";

    // A target held at the line is hit there as anywhere else: aim with the
    // pointer at where a held target will be after the next step.
    ASSERT_TRUE(app.ChooseMenu(game, game.mnuMouse));
    int aimed = -1;
    for (int i = 0; i < rules::TargetCount && aimed < 0; ++i) {
        const Bullet& target = game.Picture1(i);
        if (target.Top() >= 4770 && target.Left() > 1000 && target.Left() < 8000)
            aimed = i;
    }
    ASSERT_GE(aimed, 0) << "no held target away from the side limits";
    Bullet& target = game.Picture1(aimed);
    const float nextLeft = target.Left() + (game.MovingRight[aimed] ? 20.0f : -20.0f);
    // At rest the launcher is 405 wide and follows the pointer's centre; the
    // shot leaves from the middle of the 570-wide firing launcher.
    const float shotLeft = nextLeft + target.Width() / 2;
    ASSERT_TRUE(app.MouseMove(game, shotLeft - 570.0f / 2 + 405.0f / 2, 3000));
    const int hitsBefore = game.HitCount.value();
    ASSERT_TRUE(app.Click(game));
    Frames(1);
    EXPECT_FALSE(target.Visible()) << "target " << aimed << " at the line was not hit";
    EXPECT_EQ(game.HitCount.value(), hitsBefore + 1);
    EXPECT_EQ(sounds.back(), "Mystery0.wav");
}

TEST_F(LowLine, FastTargetsOfTheLastStageStayWithinReach)
{
    game.Stage = 8;
    game.TargetStep = 345;
    EXPECT_EQ(LowestTopOver(60 * 100), 4800);
}

TEST_F(LowLine, AShortWindowHoldsTargetsAtItsOwnLine)
{
    ASSERT_TRUE(app.Resize(game, 9510, 3000));
    const float lowest = LowestTopOver(11 * 60 * 100);
    EXPECT_LE(lowest, 1620);
    for (int i = 0; i < rules::TargetCount; ++i)
        EXPECT_GE(game.Picture1(i).Top(), 315) << "target " << i << " is still held below the score label";
}
