/*
 * Checks how a shot climbs 150 a frame step and ends at the top, and how ResBullet settles a
 * shot's score once. A hit adds its points, a miss with a shot fired takes 5 times the stage, and
 * with no shot fired nothing changes. Every target is hidden so no shot is hit on the way up.
 */
#include "support/GameFixture.h"

using ShotFlight = GameFixture;

TEST_F(ShotFlight, ClimbsUntilItsTopIsAtMostFiftyThenCostsFivePointsAStage)
{
    struct Case {
        float top;
        bool endedNextStep;
        float topAfter;
    };
    // A top of 50 ends the flight at the next step and parks the shot at 5265, above the resting
    // launcher. A top of 51 climbs on to -99, and 4950 climbs to 4800.
    for (auto [top, endedNextStep, topAfter] : {Case{50, true, 5265}, Case{51, false, -99}, Case{4950, false, 4800}}) {
        HideTargetsBut(-1);
        app.Click(game);
        game.BulletPic.Top(top);
        const tk::Long before = shared.Score;
        Frames(1);
        EXPECT_EQ(!game.ShotFlying, endedNextStep) << top;
        EXPECT_FLOAT_EQ(game.BulletPic.Top(), topAfter) << top;
        EXPECT_EQ((shared.Score - before).value(), endedNextStep ? -5 : 0) << top;
        game.ResBullet(0);
    }
}

TEST_F(ShotFlight, AMissOnTheFirstShotReadsScoreMinusFive)
{
    HideTargetsBut(-1);
    app.Click(game);
    // From 4950 at 150 a step, 33 steps reach 0, which is at most 50, so the 34th step ends the
    // shot.
    Frames(33);
    EXPECT_TRUE(game.ShotFlying) << "33 climbs from 4950 reach 0";
    EXPECT_FLOAT_EQ(game.BulletPic.Top(), 0);
    Frames(1);
    EXPECT_FALSE(game.ShotFlying);
    EXPECT_FALSE(game.BulletPic.Visible());
    EXPECT_EQ(game.LblScore.Caption(), "Score : -5");
    EXPECT_EQ(game.LblReady.Caption(), "Ready");
    EXPECT_EQ(game.LblReady.ForeColor(), 65535u);
    EXPECT_EQ(game.Launcher.Picture().ResourceId(), 101);
    // 5265 = 5640 - 375, and the left is the resting launcher's 4612.5 plus half its 405 width.
    EXPECT_FLOAT_EQ(game.BulletPic.Top(), 5640 - 375) << "parked above the resting launcher";
    EXPECT_FLOAT_EQ(game.BulletPic.Left(), 4612.5f + 202.5f);
}

TEST_F(ShotFlight, SettlesEachShotOnce)
{
    struct Case {
        const char* what;
        int stage;
        int shotsFired;
        int myPoint;
        int change;
    };
    const Case cases[] = {
        {"hit", 1, 1, 10, 10},
        {"miss", 1, 1, 0, -5},
        {"miss in stage 3", 3, 1, 0, -15},
        {"stage cleared with no shot since", 4, 0, 0, 0},
        {"shot fired during the pause before stage 2", 2, 1, 0, -10},
    };
    // ShotsFired of 0 means no shot since the stage began, so nothing is charged; a miss in stage
    // 3 costs 15 and one in stage 2 costs 10.
    for (const Case& c : cases) {
        shared.Score = 100;
        game.Stage = c.stage;
        game.ShotsFired = c.shotsFired;
        game.LblScore.Caption("");
        game.ResBullet(c.myPoint);
        EXPECT_EQ(shared.Score.value(), 100 + c.change) << c.what;
        EXPECT_EQ(game.ShotsFired.value(), 0) << c.what;
        EXPECT_EQ(game.LblScore.Caption(), "Score : " + std::to_string(100 + c.change)) << c.what;
    }
}
