/*
 * Checks the Help menu's layout and that choosing How to Play only shows a text box. The fixture's
 * game, app and recorded message boxes let a test fire a shot, choose the item, and then compare
 * the shot, the mode check mark and the frame timer with their state before.
 */
#include "support/GameFixture.h"

using HelpMenu = GameFixture;

TEST_F(HelpMenu, HowToPlayComesFirstAndIsTheOnlyItemWithAShortcut)
{
    ASSERT_EQ(game.Menus.size(), 2u);
    EXPECT_EQ(game.mnuHelp.Items, (std::vector<tk::MenuItem*>{&game.mnuHowToPlay, &game.mnuABT}));
    EXPECT_EQ(game.mnuHowToPlay.Name, "mnuHowToPlay");
    EXPECT_EQ(game.mnuHowToPlay.Caption, "How to &Play");
    EXPECT_EQ(game.mnuHowToPlay.Shortcut, "F1");
    // The three other items named here carry no shortcut, so F1 belongs to How to Play alone.
    for (const tk::MenuItem* item : {&game.mnuMouse, &game.mnukey, &game.mnuABT})
        EXPECT_TRUE(item->Shortcut.empty()) << item->Name;
}

TEST_F(HelpMenu, HowToPlayTellsHowToSteerFireAndScoreAndChangesNothing)
{
    // A shot is put in the air first so the checks after the box can show that the game went on
    // unchanged.
    ASSERT_TRUE(app.Click(game));
    const float shotTop = game.BulletPic.Top();
    ASSERT_TRUE(app.ChooseMenu(game, game.mnuHowToPlay));
    ASSERT_EQ(messageBoxes.size(), 1u);
    const tk::MessageBoxRequest& box = messageBoxes[0];
    EXPECT_EQ(box.Title, "Kavrel");
    EXPECT_EQ(box.Icon, tk::MsgBoxIcon::Information);
    for (const char* told : {"arrow keys", "keyboard mode", "pointer", "mouse mode", "Control menu", "click", "Enter",
                             "One shot", "stage's points", "5 points times the stage"})
        EXPECT_NE(box.Prompt.find(told), std::string::npos) << "the box does not tell about '" << told << "'";
    // Walks every LF in the prompt; an LF at index 0, or after any character other than CR, fails.
    for (std::size_t at = box.Prompt.find('\n'); at != std::string::npos; at = box.Prompt.find('\n', at + 1))
        EXPECT_TRUE(at > 0 && box.Prompt[at - 1] == '\r') << "lines end with CR LF";

    EXPECT_TRUE(game.ShotFlying) << "the shot in the air flies on";
    EXPECT_EQ(game.BulletPic.Top(), shotTop);
    EXPECT_TRUE(game.mnukey.Checked);
    EXPECT_TRUE(game.Timer1.Enabled());
}
