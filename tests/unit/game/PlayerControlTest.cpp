/*
 * Checks how the player moves the launcher and fires. Arrow keys step it in keyboard mode, the
 * pointer centres it in mouse mode, and either menu item toggles between the two. A click or Enter
 * fires one shot at a time from above the launcher's centre. The numbers follow from the resting
 * launcher being 405 wide and the firing one 570 wide, in a client 6180 high.
 */
#include "support/GameFixture.h"
#include "toolkit/KeyCodes.h"

using PlayerControl = GameFixture;
using tk::vbKeyLeft;
using tk::vbKeyReturn;
using tk::vbKeyRight;
using tk::vbKeySpace;
using tk::vbKeyUp;

TEST_F(PlayerControl, ArrowKeysStepHalfTheLauncherWidthTestingTheLimitFirst)
{
    struct Case {
        int key;
        float left;
        float leftAfter;
    };
    // Outer width 9630, launcher 405 wide: it steps right while its left is
    // below 9630 - 405 - 90 = 9135.
    for (auto [key, left, leftAfter] :
         {Case{vbKeyLeft, 90, 90}, Case{vbKeyLeft, 91, -111.5f}, Case{vbKeyLeft, 4612.5f, 4410},
          Case{vbKeyRight, 9134, 9336.5f}, Case{vbKeyRight, 9135, 9135}, Case{vbKeyRight, 4612.5f, 4815},
          Case{vbKeyUp, 4000, 4000}, Case{'A', 4000, 4000}}) {
        // Left at 91 is past the 90 limit, so it steps the full 202.5 to -111.5; 9134 likewise
        // steps right to 9336.5. So a step may carry the launcher beyond the limit, while Up and
        // 'A' leave it where it is.
        game.Launcher.Left(left);
        ASSERT_TRUE(app.KeyDown(game, key));
        EXPECT_FLOAT_EQ(game.Launcher.Left(), leftAfter) << "key " << key << " at " << left;
    }
}

TEST_F(PlayerControl, EitherMenuItemTogglesTheMode)
{
    struct Step {
        tk::MenuItem* item;
        bool mouseAfter;
    };
    // Each item flips the mode whatever its own check mark, so mnuMouse chosen twice returns to
    // keyboard mode.
    for (auto [item, mouseAfter] : {Step{&game.mnuMouse, true}, Step{&game.mnuMouse, false}, Step{&game.mnukey, true},
                                    Step{&game.mnukey, false}, Step{&game.mnuMouse, true}, Step{&game.mnukey, false}}) {
        ASSERT_TRUE(app.ChooseMenu(game, *item));
        EXPECT_EQ(game.mnuMouse.Checked, mouseAfter) << item->Name;
        EXPECT_EQ(game.mnukey.Checked, !mouseAfter) << item->Name;
    }
}

TEST_F(PlayerControl, ThePointerSteersOnlyInMouseModeAndTheKeysOnlyInKeyboardMode)
{
    // In keyboard mode the pointer leaves the launcher at its start, 4612.5.
    app.MouseMove(game, 1000, 3000);
    EXPECT_FLOAT_EQ(game.Launcher.Left(), 4612.5f);

    app.ChooseMenu(game, game.mnuMouse);
    app.MouseMove(game, 1000, 3000);
    // 797.5 = 1000 - 405 / 2: the launcher's centre follows the pointer's x.
    EXPECT_FLOAT_EQ(game.Launcher.Left(), 797.5f);
    app.MouseMove(game, 0, 0);
    EXPECT_FLOAT_EQ(game.Launcher.Left(), -202.5f) << "not clamped";
    app.KeyDown(game, vbKeyRight);
    EXPECT_FLOAT_EQ(game.Launcher.Left(), -202.5f);
}

TEST_F(PlayerControl, ClickFiresFromAboveTheLauncherCentre)
{
    ASSERT_TRUE(app.Click(game));
    EXPECT_TRUE(game.ShotFlying);
    EXPECT_EQ(game.ShotsFired.value(), 1);
    EXPECT_EQ(game.Launcher.Picture().ResourceId(), 102);
    EXPECT_FLOAT_EQ(game.Launcher.Top(), 6180 - 855);
    EXPECT_TRUE(game.BulletPic.Visible());
    // The shot starts at the launcher's left plus half the 570-wide firing picture. Its top is the
    // client height less the 855-high firing launcher and the 375-high shot.
    EXPECT_FLOAT_EQ(game.BulletPic.Left(), 4612.5f + 285);
    EXPECT_FLOAT_EQ(game.BulletPic.Top(), 6180 - 855 - 375);
    EXPECT_EQ(sounds, std::vector<std::string>{"Mystery1.wav"});
    EXPECT_EQ(game.LblReady.Caption(), "Busy");
    EXPECT_EQ(game.LblReady.ForeColor(), 255u);

    // A second click while the shot flies fires nothing: the count, the sounds and the Busy label
    // stay as they were.
    ASSERT_TRUE(app.Click(game));
    EXPECT_EQ(game.ShotsFired.value(), 1) << "one shot in the air at a time";
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(game.LblReady.Caption(), "Busy");
}

TEST_F(PlayerControl, EnterFiresInBothModesOtherCharactersDoNot)
{
    // Space in keyboard mode does not fire; in mouse mode the Enter key does.
    app.KeyPress(game, vbKeySpace);
    EXPECT_FALSE(game.ShotFlying);
    app.ChooseMenu(game, game.mnuMouse);
    app.KeyDown(game, vbKeyReturn);
    app.KeyPress(game, vbKeyReturn);
    EXPECT_TRUE(game.ShotFlying);
}

TEST_F(PlayerControl, ShotKeepsItsColumnWhenTheLauncherMoves)
{
    app.Click(game);
    const float column = game.BulletPic.Left();
    app.KeyDown(game, vbKeyLeft);
    Frames(3);
    EXPECT_FLOAT_EQ(game.BulletPic.Left(), column);
    // While firing, the launcher is 570 wide, so an arrow step is 285, yet the shot keeps its
    // column.
    EXPECT_FLOAT_EQ(game.Launcher.Left(), 4612.5f - 285) << "half the firing picture's width";
}
