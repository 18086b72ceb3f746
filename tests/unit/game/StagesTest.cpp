/*
 * Walks the game through stage changes by hiding every target, setting the hit count to 11 and
 * running one frame step, which the game takes as the stage cleared. Clearing a stage below 8
 * raises the stage, the target speed and the points, and shows the panel with the timer stopped;
 * the timer runs again after 5000 ms. Clearing stage 8 ends the game instead, and the end buttons
 * lead to a replay or to the program's end.
 */
#include "support/GameFixture.h"

using Stages = GameFixture;

TEST_F(Stages, EachClearedStageSpeedsUpTheTargetsBehindAFiveSecondPanel)
{
    struct Row {
        int stage, step, points;
    };
    // Each row fits the one before times 1.5 with halves rounded to even: 45 * 1.5 = 67.5 gives
    // 68, while 15 * 1.5 = 22.5 gives 22.
    const Row rows[] = {{2, 30, 15},  {3, 45, 22},   {4, 68, 33},  {5, 102, 50},
                        {6, 153, 75}, {7, 230, 112}, {8, 345, 168}};
    for (const Row& row : rows) {
        HideTargetsBut(-1);
        game.HitCount = 11;
        Frames(1);
        EXPECT_EQ(game.Stage.value(), row.stage);
        EXPECT_EQ(game.TargetStep.value(), row.step);
        EXPECT_EQ(game.HitPoints.value(), row.points);
        EXPECT_EQ(game.HitCount.value(), 0);
        EXPECT_EQ(game.Lblstage(0).Caption(), "Stage -- " + std::to_string(row.stage));
        EXPECT_EQ(game.Lblstage(1).Caption(), "Points = " + std::to_string(row.points));
        EXPECT_EQ(game.Lblstage(2).Caption(), "Stage : " + std::to_string(row.stage));
        EXPECT_TRUE(game.Frame1.Visible());
        EXPECT_FALSE(game.CmdSave.Showing()) << "no buttons during a pause";
        EXPECT_FALSE(game.Timer1.Enabled());
        // The panel stays up for 5000 ms of app time before play resumes.
        app.Advance(5000);
        EXPECT_TRUE(game.Timer1.Enabled()) << "stage " << row.stage;
        EXPECT_FALSE(game.Frame1.Visible());
    }
}

TEST_F(Stages, ClearingStageEightEndsTheGameWithTheFinalScore)
{
    game.Stage = 8;
    shared.Score = -35;
    HideTargetsBut(-1);
    game.HitCount = 11;
    Frames(1);
    // Stage and hit count stay as they were: the game is over rather than moved on to a ninth
    // stage.
    EXPECT_EQ(game.Stage.value(), 8);
    EXPECT_EQ(game.HitCount.value(), 11);
    EXPECT_EQ(game.Lblstage(0).Caption(), "Game Finished");
    EXPECT_EQ(game.Lblstage(1).Caption(), "Final Score : -35");
    EXPECT_EQ(game.Lblstage(2).Caption(), "Stage : 8");
    EXPECT_EQ(game.MousePointer(), tk::MousePointer::Default);
    EXPECT_FALSE(game.Timer1.Enabled());
    EXPECT_FALSE(game.Timer2.Enabled());
    EXPECT_TRUE(game.CmdSave.Showing());
    EXPECT_TRUE(game.CmdReplay.Showing());
    EXPECT_TRUE(game.CmdExit.Showing());
    // A minute of app time later the captions are unchanged, since both timers are off.
    app.Advance(60000);
    EXPECT_EQ(game.Lblstage(0).Caption(), "Game Finished") << "nothing ticks after the end";
}

TEST_F(Stages, ReplayStartsANewGameWhereTheLastOneLeftOff)
{
    game.Stage = 8;
    HideTargetsBut(-1);
    game.HitCount = 11;
    // Target 4 is set moving right before the end so the replay can be shown to leave it alone.
    game.MovingRight[4] = true;
    Frames(1);
    const float left = game.Picture1(4).Left();
    shared.PlayerName = "Ann";
    shared.EntryMarked = true;
    game.CmdSave.Enabled(false);

    ASSERT_TRUE(app.PressButton(game.CmdReplay));
    EXPECT_EQ(game.Stage.value(), 1);
    EXPECT_EQ(game.HitCount.value(), 0);
    EXPECT_EQ(game.TargetStep.value(), 20);
    EXPECT_EQ(game.HitPoints.value(), 10);
    EXPECT_EQ(shared.Score.value(), 0);
    EXPECT_EQ(shared.PlayerName, "");
    EXPECT_FALSE(shared.EntryMarked);
    EXPECT_TRUE(game.CmdSave.Enabled());
    EXPECT_FALSE(game.Frame1.Visible());
    EXPECT_FALSE(game.CmdReplay.Visible());
    EXPECT_TRUE(game.Timer1.Enabled());
    EXPECT_TRUE(game.MovingRight[4]) << "only target 0 is turned";
    EXPECT_FLOAT_EQ(game.Picture1(4).Left(), left);
    EXPECT_TRUE(game.Picture1(4).Visible());
    EXPECT_EQ(game.Lblstage(2).Caption(), "Stage : 8") << "captions wait for play to rewrite them";
    EXPECT_EQ(game.MousePointer(), tk::MousePointer::Default);
}

TEST_F(Stages, OkEndsTheProgram)
{
    game.Stage = 8;
    HideTargetsBut(-1);
    game.HitCount = 11;
    Frames(1);
    ASSERT_TRUE(app.PressButton(game.CmdExit));
    EXPECT_TRUE(ended);
}

TEST_F(Stages, HiddenButtonsCannotBePressed)
{
    // Before the game ends these buttons are hidden, so each press is refused and the program goes
    // on.
    EXPECT_FALSE(app.PressButton(game.CmdExit));
    EXPECT_FALSE(app.PressButton(game.CmdReplay));
    EXPECT_FALSE(ended);
}

TEST_F(Stages, AboutBoxNamesTheGame)
{
    ASSERT_TRUE(app.ChooseMenu(game, game.mnuABT));
    ASSERT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(messageBoxes[0].Title, "Kavrel");
    EXPECT_EQ(messageBoxes[0].Icon, tk::MsgBoxIcon::Information);
    // The prompt opens with the title, then CR LF and a tab, and it must not end with a line
    // break.
    EXPECT_TRUE(messageBoxes[0].Prompt.starts_with("Kavrel\r\n\t"));
    EXPECT_NE(messageBoxes[0].Prompt.find("\r\n\tE-mail: "), std::string::npos);
    EXPECT_FALSE(messageBoxes[0].Prompt.ends_with("\n"));
}
