/*
 * Drives the game's hit test one shot at a time. HitsTargetZero places target 0 and the shot,
 * fires, calls BulletHit and reads the result from the target's visibility. It then settles the
 * shot with ResBullet(0), so each call starts with no shot in the air. Other tests place several
 * targets to check which one a shot takes, what a hit credits and shows, and that a shot on a very
 * wide window flies to the top without error.
 */
#include "support/GameFixture.h"

class HitDetection : public GameFixture {
protected:
    // Places target 0 and the shot and runs one hit test.
    bool HitsTargetZero(float left, float top, float width, float shotLeft, float shotTop)
    {
        HideTargetsBut(0);
        Bullet& target = game.Picture1(0);
        target.Move(left, top);
        target.Width(width);
        game.HitCount = 0;
        app.Click(game);
        // Click fires from the launcher, then the shot is moved by hand so only the point passed
        // in decides the test.
        game.BulletPic.Move(shotLeft, shotTop);
        game.BulletHit();
        const bool hit = !target.Visible();
        game.ResBullet(0);
        return hit;
    }
};

TEST_F(HitDetection, TestsTheShotsTopLeftCornerAgainstTheTargetsSpan)
{
    struct Case {
        float x, y;
        bool hit;
    };
    // With the target at (1000, 600) and 495 wide, the cases hit for x from 900 to 1495 and y from
    // 600 to 1095. So the tested span reaches 100 left of the target's left edge, while 899, 1496,
    // 599 and 1096 miss.
    for (auto [x, y, hit] :
         {Case{900, 600, true}, Case{899, 600, false}, Case{1495, 1095, true}, Case{1496, 700, false},
          Case{1200, 599, false}, Case{1200, 1096, false}, Case{1200, 1095, true}, Case{1000, 600, true}}) {
        EXPECT_EQ(HitsTargetZero(1000, 600, 495, x, y), hit) << x << ", " << y;
    }
}

TEST_F(HitDetection, RoundsTheTestPointHalfToEven)
{
    // Right edge at 1001: x 1000 is on it, x 1002 is past it.
    EXPECT_TRUE(HitsTargetZero(500, 600, 501, 1000.5f, 700));
    // Half-to-even sends 1000.5 down to 1000 but 1001.5 up to 1002; 700.5 goes down to 700, inside
    // the target's top span.
    EXPECT_FALSE(HitsTargetZero(500, 600, 501, 1001.5f, 700));
    EXPECT_TRUE(HitsTargetZero(500, 600, 501, 1000.4f, 700.5f));
}

TEST_F(HitDetection, NarrowTargetsAreAlsoHitWithinTheShotsWidth)
{
    // 150 wide with a 185-wide shot: also hit when its left is x - 285 ... x - 50.
    EXPECT_TRUE(HitsTargetZero(715, 600, 150, 1000, 700));
    // 714 is one past the x - 285 bound for x 1000, so this shot misses.
    EXPECT_FALSE(HitsTargetZero(714, 600, 150, 1000, 700));
}

TEST_F(HitDetection, AHitShowsTheExplosionAtTheShotAndCreditsTheStagesPoints)
{
    HideTargetsBut(-1);
    game.Picture1(2).Visible(true);
    game.Picture1(7).Visible(true);
    game.Picture1(2).Move(1000, 600);
    game.Picture1(7).Move(1000, 600);
    app.Click(game);
    game.BulletPic.Move(1100, 700);
    sounds.clear();
    game.BulletHit();
    // Targets 2 and 7 sit on the same spot, so the result shows which index wins and that only one
    // target falls per shot.
    EXPECT_FALSE(game.Picture1(2).Visible()) << "the lowest index is hit";
    EXPECT_TRUE(game.Picture1(7).Visible()) << "one target per shot";
    EXPECT_EQ(game.HitCount.value(), 1);
    EXPECT_EQ(shared.Score.value(), 10);
    EXPECT_TRUE(game.Blown.Visible());
    EXPECT_FLOAT_EQ(game.Blown.Left(), 1100);
    EXPECT_FLOAT_EQ(game.Blown.Top(), 700);
    EXPECT_EQ(game.Frame1.Parent(), &game);
    EXPECT_EQ(game.Children().front(), &game.Blown) << "brought to the front";
    // The sounds were cleared just before BulletHit, so only the hit's own sound is compared.
    EXPECT_EQ(sounds, std::vector<std::string>{"Mystery0.wav"});
    EXPECT_FALSE(game.ShotFlying);
    EXPECT_FALSE(game.BulletPic.Visible());
}

TEST_F(HitDetection, InvisibleTargetsAreNeverHit)
{
    // Every target is left hidden, so target 0 is placed under the shot while invisible.
    HideTargetsBut(-1);
    game.Picture1(0).Move(1000, 600);
    app.Click(game);
    game.BulletPic.Move(1100, 700);
    game.BulletHit();
    EXPECT_TRUE(game.ShotFlying);
    EXPECT_EQ(game.HitCount.value(), 0);
}

TEST_F(HitDetection, AShotFarRightOnAVeryWideWindowDoesNotOverflow)
{
    // The client is 60000 wide and the pointer at x 50000 puts the launcher far right in mouse
    // mode.
    ASSERT_TRUE(app.Resize(game, 60000, 6180));
    app.ChooseMenu(game, game.mnuMouse);
    app.MouseMove(game, 50000, 100);
    app.Click(game);
    // Forty steps are more than the shot needs to climb from its start to the top, so it must have
    // ended there.
    Frames(40);
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(ended);
    EXPECT_FALSE(game.ShotFlying) << "the shot flew and was ended at the top";
}
