/*
 * Steps the game's frame loop and checks how targets move. Each step flips a shared WobbleStep
 * once per target before applying it, so targets alternate up and down within a step, and every
 * target stays at or below the score label. Targets turn instead of moving at the side limits,
 * hidden targets stay still, and a cleared stage pauses on Timer2 and scores a shot fired during
 * the pause.
 */
#include "game/Rules.h"
#include "support/GameFixture.h"

using FrameLoop = GameFixture;

TEST_F(FrameLoop, FirstStepHidesTheExplosionAndWobblesTargetsInTurn)
{
    std::vector<float> tops;
    for (int i = 0; i < rules::TargetCount; ++i)
        tops.push_back(game.Picture1(i).Top());
    Frames(1);
    EXPECT_FALSE(game.Blown.Visible());
    // Eleven flips in a step leave the sign reversed, so target 0 gets -30 and WobbleStep ends at
    // -30.
    EXPECT_EQ(game.WobbleStep.value(), -30) << "eleven flips per step";
    for (int i = 0; i < rules::TargetCount; ++i) {
        // Even indexes rise by 30 and odd ones fall by 30, and max() holds every top at the limit
        // of 315.
        const float expected = std::max(tops[i] + (i % 2 == 0 ? -30.0f : 30.0f), 315.0f);
        EXPECT_FLOAT_EQ(game.Picture1(i).Top(), expected) << "target " << i;
    }
    EXPECT_FLOAT_EQ(game.Picture1(0).Left(), 740) << "target 0 starts moving right";
    EXPECT_FLOAT_EQ(game.Picture1(1).Left(), 100) << "the others start moving left";

    Frames(1);
    // The next step starts from -30, so target 0 now gets +30 and returns to its first top.
    EXPECT_FLOAT_EQ(game.Picture1(0).Top(), tops[0]) << "the next step gives the opposite offset";
    EXPECT_FLOAT_EQ(game.Picture1(1).Top(), tops[1]);
}

TEST_F(FrameLoop, TargetsTurnAtTheSideLimitsWithoutMoving)
{
    struct Case {
        const char* what;
        bool movingRight;
        float left;
        float width;
        bool turns;
        float leftAfter;
    };
    // The window's outer width is 9630.
    const Case cases[] = {
        {"left edge exactly 50 turns", false, 50, 495, true, 50},
        {"left edge 51 moves on past the limit", false, 51, 495, false, 31},
        {"right edge exactly the outer width turns", true, 9135, 495, true, 9135},
        {"right edge one short moves on", true, 9134, 495, false, 9154},
        {"a wide target turns by its own right edge", true, 9015, 615, true, 9015},
    };
    // Each case reuses target 3, so its position, width, direction and WobbleStep are reset first.
    for (const Case& c : cases) {
        Bullet& target = game.Picture1(3);
        target.Move(c.left, 1000);
        target.Width(c.width);
        game.MovingRight[3] = c.movingRight;
        game.WobbleStep = -30;
        game.Animate(3);
        EXPECT_EQ(game.WobbleStep.value(), 30) << c.what << ": the wobble flips all the same";
        EXPECT_EQ(game.MovingRight[3], c.turns ? !c.movingRight : c.movingRight) << c.what;
        EXPECT_FLOAT_EQ(target.Left(), c.leftAfter) << c.what;
        // A target that turns also skips its wobble and keeps top 1000, even though WobbleStep
        // still flips. A target that moves goes 20 sideways and takes the +30.
        EXPECT_FLOAT_EQ(target.Top(), c.turns ? 1000 : 1030) << c.what;
    }
}

TEST_F(FrameLoop, HiddenTargetsStandStillButStillFlipTheWobble)
{
    game.Picture1(4).Visible(false);
    const float left = game.Picture1(4).Left();
    const float top = game.Picture1(4).Top();
    const float top5 = game.Picture1(5).Top();
    Frames(1);
    EXPECT_FLOAT_EQ(game.Picture1(4).Left(), left);
    EXPECT_FLOAT_EQ(game.Picture1(4).Top(), top);
    // The hidden target 4 still takes its flip, so target 5 gets the same +30 as in a full step.
    EXPECT_FLOAT_EQ(game.Picture1(5).Top(), top5 + 30) << "odd indexes still get +30 in the first step";
}

TEST_F(FrameLoop, TargetsAreHeldBelowTheScoreLabel)
{
    Bullet& target = game.Picture1(0);
    target.Move(2000, 330);
    game.WobbleStep = 30;
    // The flip comes before the move, so 330 becomes 300 and is then raised to 315.
    game.Animate(0);
    EXPECT_FLOAT_EQ(target.Top(), 315);
}

TEST_F(FrameLoop, PauseTimerEndsThePauseOnceAndChargesAShotFiredDuringIt)
{
    // With every target hidden and eleven hits, one frame clears the stage: Timer1 stops, Timer2
    // starts and Frame1 shows stage 2.
    HideTargetsBut(-1);
    game.HitCount = 11;
    Frames(1);
    ASSERT_FALSE(game.Timer1.Enabled());
    ASSERT_TRUE(game.Timer2.Enabled());
    ASSERT_TRUE(game.Frame1.Visible());
    ASSERT_EQ(game.Stage.value(), 2);

    ASSERT_TRUE(app.Click(game));
    // Timer2's interval is 5000 ms, so at 4000 ms the pause holds and the shot fired by the click
    // is still flying.
    app.Advance(4000);
    EXPECT_TRUE(game.ShotFlying) << "no frame step runs during the pause";
    EXPECT_TRUE(game.BulletPic.Visible());

    // At 5000 ms Timer2 fires once, stops itself, restarts Timer1, brings the targets back and
    // settles the flying shot.
    app.Advance(1000);
    EXPECT_FALSE(game.Timer2.Enabled());
    EXPECT_TRUE(game.Timer1.Enabled());
    EXPECT_FALSE(game.Frame1.Visible());
    EXPECT_FALSE(game.ShotFlying);
    EXPECT_EQ(shared.Score.value(), -10) << "a miss at the new stage's rate";
    for (int i = 0; i < rules::TargetCount; ++i)
        EXPECT_TRUE(game.Picture1(i).Visible()) << i;
}
