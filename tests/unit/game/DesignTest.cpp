/*
 * Checks the game form as loaded from its saved design: its control count, captions, timers and
 * menus, where each target sits, how each sprite is set up, and how the saved picture extents
 * relate to the control sizes. Further tests check the launcher's firing height and the score
 * label's width, which must fit its caption both at load time and after the score changes.
 */
#include <cmath>

#include "game/Rules.h"
#include "game/frmGameDesign.h"
#include "support/GameFixture.h"

using Design = GameFixture;

TEST_F(Design, HasTwentySevenControlsWithTheDesignPlacesInsideTheClientArea)
{
    EXPECT_EQ(game.AllControls().size(), 27u);
    EXPECT_EQ(game.Caption(), "Kavrel");
    EXPECT_TRUE(game.KeyPreview);
    EXPECT_EQ(game.Icon().WidthPixels(), 32);
    EXPECT_EQ(game.Timer1.Interval(), 10);
    EXPECT_EQ(game.Timer2.Interval(), 5000);
    // Every target lies within the client area: its left edge is not negative, and its right and
    // bottom edges reach at most ScaleWidth and ScaleHeight.
    for (int i = 0; i < rules::TargetCount; ++i) {
        const Bullet& target = game.Picture1(i);
        EXPECT_GE(target.Left(), 0) << i;
        EXPECT_LE(target.Left() + target.Width(), game.ScaleWidth()) << i;
        EXPECT_LE(target.Top() + target.Height(), game.ScaleHeight()) << i;
    }
    EXPECT_EQ(game.Lblstage(0).Caption(), "Ready");
    EXPECT_EQ(game.Lblstage(1).Caption(), "Ready");
    EXPECT_EQ(game.Lblstage(2).Caption(), "Stage : 1");
    EXPECT_EQ(game.LblScore.Caption(), "Score : 0");
    EXPECT_EQ(game.LblReady.Caption(), "Ready");
    // The first Ready label sits inside Frame1, while the stage label belongs to the form itself.
    EXPECT_EQ(game.Lblstage(0).Parent(), &game.Frame1);
    EXPECT_EQ(game.Lblstage(2).Parent(), &game);
    EXPECT_EQ(game.mnucontrol.Caption, "&Control");
    EXPECT_EQ(game.mnukey.Caption, "Use &boardKey");
    EXPECT_EQ(game.mnuMouse.Caption, "Use &Mouse");
    EXPECT_EQ(game.mnuABT.Caption, "&About");
}

TEST_F(Design, SpritesLoadFromTheirSavedPropertiesWithBlackMasks)
{
    std::vector<const Bullet*> sprites{&game.Blown, &game.BulletPic};
    for (int i = 0; i < rules::TargetCount; ++i)
        sprites.push_back(&game.Picture1(i));
    for (const Bullet* sprite : sprites) {
        EXPECT_EQ(sprite->BackColor(), 0u) << sprite->Name();
        EXPECT_EQ(sprite->BackStyle(), 0) << sprite->Name();
        EXPECT_EQ(sprite->MaskColor(), 0u) << sprite->Name();
        EXPECT_EQ(sprite->Acceleration(), 10) << sprite->Name();
        EXPECT_TRUE(sprite->Enabled()) << sprite->Name();
        EXPECT_TRUE(sprite->Picture()) << sprite->Name();
        EXPECT_TRUE(sprite->MaskPicture()) << sprite->Name();
    }
    EXPECT_EQ(game.Picture1(3).MaskPicture().Encoded(), game.Picture1(0).MaskPicture().Encoded())
        << "the blue rings are cut by the green ring's outline";
    EXPECT_EQ(game.Picture1(4).Picture().WidthPixels(), 43);
    EXPECT_EQ(game.BulletPic.Picture().WidthPixels(), 11);
}

TEST(DesignData, SavedExtentsAreTheControlSizesInWholePixels)
{
    // The saved size is floored to whole pixels at 15 twips each, then converted at 2540/96
    // hundredths of a millimetre per pixel. For example, 495 twips gives 33 pixels, then 873.125,
    // rounded to 873.
    auto extent = [](float twips) { return static_cast<int>(std::lround(std::floor(twips / 15) * 2540.0 / 96.0)); };
    std::vector<frmGameDesign::SpriteDesign> sprites{frmGameDesign::Blown, frmGameDesign::BulletPic};
    sprites.insert(sprites.end(), frmGameDesign::Picture1.begin(), frmGameDesign::Picture1.end());
    for (const auto& sprite : sprites) {
        EXPECT_EQ(sprite.ExtentX, extent(sprite.Bounds.Width)) << sprite.Picture;
        EXPECT_EQ(sprite.ExtentY, extent(sprite.Bounds.Height)) << sprite.Picture;
    }
}

TEST_F(Design, TheFiringLauncherIsAsTallAsItsPicture)
{
    game.FixLines(2);
    EXPECT_EQ(game.Launcher.Height(), frmGameDesign::LauncherFiringHeight)
        << "the lowest line a shot is tested at follows from this height";
}

TEST_F(Design, ScoreLabelHasItsCaptionsWidthFromTheStart)
{
    const tk::Font font = frmGameDesign::LblScore.Font.ToFont();
    EXPECT_EQ(game.LblScore.Width(), face.TextWidth(font, "Score : 0"))
        << "sized to its caption when the window loads, not only at the first score change";
    EXPECT_EQ(game.LblScore.Height(), 315) << "one line of its font, as stored";
    // The lowest line a target may rise to is the score label's height of 315.
    EXPECT_EQ(game.TargetTopLimit.value(), 315);
    game.ResBullet(100);
    EXPECT_EQ(game.LblScore.Width(), face.TextWidth(font, "Score : 100"));
    // ResBullet(100) gives the label a longer caption, so its width grows while its left edge
    // stays at 2385.
    EXPECT_EQ(game.LblScore.Left(), 2385) << "a longer score widens the label to the right";
}
