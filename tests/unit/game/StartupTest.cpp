/*
 * Checks the form as the fixture leaves it after start-up, after a resize and after a close. This
 * covers the outer and client sizes, where the resting launcher and the stage panel sit, the
 * stage-one values and keyboard mode, and how FixLines swaps the launcher picture. The client is
 * 120 narrower and 765 shorter than the outer size, and the launcher's top is the client height
 * less its picture's height.
 */
#include "game/Rules.h"
#include "support/GameFixture.h"

using StartUp = GameFixture;

TEST_F(StartUp, SeatsAndCentresTheLauncherAndFixesTheTargetsTopLimit)
{
    EXPECT_FLOAT_EQ(game.Width(), 9630);
    EXPECT_FLOAT_EQ(game.Height(), 6945);
    EXPECT_FLOAT_EQ(game.ScaleWidth(), 9510);
    EXPECT_FLOAT_EQ(game.ScaleHeight(), 6180);
    // 4612.5 is half the outer width less half the launcher: 9630 / 2 - 405 / 2.
    EXPECT_FLOAT_EQ(game.Launcher.Left(), 4612.5f);
    EXPECT_FLOAT_EQ(game.Launcher.Top(), 5640);
    EXPECT_FLOAT_EQ(game.Launcher.Width(), 405);
    EXPECT_FLOAT_EQ(game.Launcher.Height(), 540);
    EXPECT_EQ(game.Launcher.Picture().ResourceId(), 101);
    EXPECT_EQ(game.TargetTopLimit.value(), 315);
    // The panel is centred on the outer size: (9630 - 4695) / 2 = 2467.5 and (6945 - 2775) / 2 =
    // 2085.
    EXPECT_FLOAT_EQ(game.Frame1.Left(), 2467.5f);
    EXPECT_FLOAT_EQ(game.Frame1.Top(), 2085);
}

TEST_F(StartUp, ResetsTheGameForStageOneInKeyboardMode)
{
    EXPECT_EQ(game.Stage.value(), 1);
    EXPECT_EQ(game.HitPoints.value(), 10);
    EXPECT_EQ(game.TargetStep.value(), 20);
    EXPECT_EQ(game.WobbleStep.value(), 30);
    EXPECT_EQ(game.HitCount.value(), 0);
    EXPECT_EQ(shared.Score.value(), 0);
    EXPECT_TRUE(game.MovingRight[0]);
    for (int i = 1; i < rules::TargetCount; ++i)
        EXPECT_FALSE(game.MovingRight[i]) << i;
    EXPECT_TRUE(game.Timer1.Enabled());
    EXPECT_FALSE(game.Timer2.Enabled());
    EXPECT_TRUE(game.mnukey.Checked);
    EXPECT_FALSE(game.mnuMouse.Checked);
    EXPECT_EQ(game.MousePointer(), tk::MousePointer::Custom);
    EXPECT_TRUE(game.Blown.Visible());
    EXPECT_FALSE(game.BulletPic.Visible());
}

TEST_F(StartUp, FixLinesChangesThePictureOnlyForModesOneAndTwo)
{
    struct Case {
        int mode;
        int picture;
        float width, height;
    };
    // Each mode runs after the one before, so modes 0, 7 and 255 keep the picture left by mode 2,
    // and the later 0 and 3 keep the one left by mode 1. The top follows the picture's height, and
    // the left edge never moves.
    for (auto [mode, picture, width, height] :
         {Case{2, 102, 570, 855}, Case{0, 102, 570, 855}, Case{7, 102, 570, 855}, Case{255, 102, 570, 855},
          Case{1, 101, 405, 540}, Case{0, 101, 405, 540}, Case{3, 101, 405, 540}}) {
        game.FixLines(mode);
        EXPECT_EQ(game.Launcher.Picture().ResourceId(), picture) << "mode " << mode;
        EXPECT_FLOAT_EQ(game.Launcher.Width(), width) << "mode " << mode;
        EXPECT_FLOAT_EQ(game.Launcher.Top(), 6180 - height) << "mode " << mode;
        EXPECT_FLOAT_EQ(game.Launcher.Left(), 4612.5f) << "the left edge stays, mode " << mode;
    }
}

TEST_F(StartUp, ResizingReseatsTheLauncherAndCentresThePanelOnTheOuterSize)
{
    ASSERT_TRUE(app.Resize(game, 3000, 400));
    // 400 - 540 = -140: the top is not clamped to zero.
    EXPECT_FLOAT_EQ(game.Launcher.Top(), -140) << "a client lower than the launcher gives a negative top";
    EXPECT_FLOAT_EQ(game.Frame1.Left(), (3000 + 120) / 2.0f - 4695 / 2.0f);
    EXPECT_FLOAT_EQ(game.Frame1.Top(), (400 + 765) / 2.0f - 2775 / 2.0f);
}

TEST_F(StartUp, ClosingTheWindowEndsTheProgramAndNothingRunsAfter)
{
    ASSERT_TRUE(app.Close(game));
    EXPECT_TRUE(ended);
    EXPECT_TRUE(app.Ended());
    const float top = game.Picture1(0).Top();
    // Ten frame steps after the close must leave target 0 where it was, and a click must be
    // refused.
    Frames(10);
    EXPECT_FLOAT_EQ(game.Picture1(0).Top(), top);
    EXPECT_FALSE(app.Click(game));
    EXPECT_TRUE(errors.empty());
}
