/*
 * Checks the game's main form as the Qt front end shows it: its window size and frame, menus, help
 * box, pointer input and clicks. Each test starts the whole Program on a fresh QtFace. It then
 * acts on the Qt widgets directly, or sends synthetic mouse events straight to the form's canvas,
 * and reads the results back from the game's form.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include "Widgets.h"
#include "frontends/qt/face/FormCanvas.h"
#include "frontends/qt/face/FormMenus.h"
#include "frontends/qt/face/FormWindow.h"
#include "frontends/qt/face/QtFace.h"
#include "game/Program.h"
#include "toolkit/Application.h"

namespace {

// The game itself in a real window. No event loop runs, so no timer ticks:
// everything stays where the design put it.
class GameWindowTest : public ::testing::Test {
protected:
    GameWindowTest()
    {
        // The face is attached before Start, so the window for the game form belongs to this face
        // once the program starts.
        face.Attach(app);
        program.Start();
    }

    // Both need the game form to have a window, which Start gives it in the constructor.
    tk::qt::FormWindow& Window() const { return *face.Window(program.game); }
    tk::qt::FormCanvas& Canvas() const { return CanvasOf(Window()); }

    void SendMouse(QEvent::Type type, QPointF position, Qt::MouseButton button)
    {
        // Builds a mouse event at a canvas position in pixels. A release carries no held buttons,
        // and a press or a move carries the given one.
        QMouseEvent event(type, position, Canvas().mapToGlobal(position), button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        // sendEvent delivers the event synchronously, so the handler has run by the time this
        // returns, even though no event loop runs.
        QApplication::sendEvent(&Canvas(), &event);
    }

    // The declaration order matters: face comes before app, and app before program, because each
    // later member takes the earlier one in its constructor.
    tk::qt::QtFace face;
    tk::Application app{face};
    Program program{app};
};

TEST_F(GameWindowTest, OpensAtTheDesignClientSizeWithItsFrameReported)
{
    frmGame& game = program.game;
    ASSERT_TRUE(Window().isVisible());
    // 634 by 412 px at 15 twips a pixel gives the 9510 by 6180 twips of ScaleWidth and
    // ScaleHeight.
    EXPECT_EQ(Canvas().size(), QSize(634, 412));
    EXPECT_EQ(game.ScaleWidth(), 9510.0f);
    EXPECT_EQ(game.ScaleHeight(), 6180.0f);
    EXPECT_EQ(Window().windowTitle(), "Kavrel");
    // The frame is all of the window around the client area, menu bar
    // included.
    const QSize frame = Window().frameGeometry().size() - QSize(634, 412);
    EXPECT_GE(frame.height(), Window().menuBar()->height());
    // Frame sizes are reported in twips, as frame pixels times 15, and Width and Height are the
    // client plus the frame.
    EXPECT_EQ(game.FrameWidth(), frame.width() * 15.0f);
    EXPECT_EQ(game.FrameHeight(), frame.height() * 15.0f);
    EXPECT_EQ(game.Width(), 9510.0f + game.FrameWidth());
    EXPECT_EQ(game.Height(), 6180.0f + game.FrameHeight());
    EXPECT_EQ(Canvas().cursor().shape(), Qt::BlankCursor) << "no pointer over the client area";
    EXPECT_EQ(Window().menuBar()->cursor().shape(), Qt::ArrowCursor);
    // The resize handler ran at the first showing and seated the launcher.
    EXPECT_EQ(game.Launcher.Top(), game.ScaleHeight() - game.Launcher.Height());
}

TEST_F(GameWindowTest, ResizingTheWindowRunsTheResizeHandlerWithTheNewClientSize)
{
    frmGame& game = program.game;
    // Growing the outer window by 100 by 40 px grows the client by the same amount: 734 by 452 px,
    // or 11010 by 6780 twips, with the launcher seated at the new bottom.
    Window().resize(Window().width() + 100, Window().height() + 40);
    EXPECT_EQ(Canvas().size(), QSize(734, 452));
    EXPECT_EQ(game.ScaleWidth(), 734 * 15.0f);
    EXPECT_EQ(game.ScaleHeight(), 452 * 15.0f);
    EXPECT_EQ(game.Launcher.Top(), 452 * 15.0f - game.Launcher.Height());
}

TEST_F(GameWindowTest, MenuCheckMarksFollowTheCore)
{
    frmGame& game = program.game;
    // Keyboard is the starting mode, so its item is checked and the mouse item is not.
    QAction* mouse = ActionOf(Window(), game.mnuMouse);
    QAction* keyboard = ActionOf(Window(), game.mnukey);
    ASSERT_TRUE(mouse && keyboard);
    EXPECT_EQ(mouse->text(), "Use &Mouse");
    EXPECT_FALSE(mouse->isChecked());
    EXPECT_TRUE(keyboard->isChecked());

    // The two items act as a pair: checking one clears the other, in the core and on both actions.
    mouse->trigger();
    EXPECT_TRUE(game.mnuMouse.Checked);
    EXPECT_TRUE(mouse->isChecked());
    EXPECT_FALSE(keyboard->isChecked());

    // Choosing the checked item again switches back, whatever Qt's own
    // toggling of the action would have made of it.
    mouse->trigger();
    EXPECT_FALSE(game.mnuMouse.Checked);
    EXPECT_FALSE(mouse->isChecked());
    EXPECT_TRUE(keyboard->isChecked());
}

TEST_F(GameWindowTest, HowToPlayStandsAboveAboutWithF1AndTellsTheControls)
{
    frmGame& game = program.game;
    QAction* howTo = ActionOf(Window(), game.mnuHowToPlay);
    QAction* about = ActionOf(Window(), game.mnuABT);
    ASSERT_TRUE(howTo && about);
    const QList<QAction*> menus = Window().menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[1]->text(), "&Help");
    const QList<QAction*> help = menus[1]->menu()->actions();
    ASSERT_EQ(help.size(), 2);
    EXPECT_EQ(help[0], howTo);
    EXPECT_EQ(help[1], about);
    EXPECT_EQ(howTo->text(), "How to &Play");
    EXPECT_EQ(howTo->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(about->shortcut().isEmpty()) << "no other item has a shortcut";
    EXPECT_TRUE(ActionOf(Window(), game.mnuMouse)->shortcut().isEmpty());
    EXPECT_TRUE(ActionOf(Window(), game.mnukey)->shortcut().isEmpty());

    QString title, text;
    // trigger opens the box in a modal loop, so this zero-delay timer runs inside that loop,
    // records the box and presses OK.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    howTo->trigger();
    EXPECT_EQ(title, "Kavrel");
    EXPECT_TRUE(text.contains("arrow keys") && text.contains("pointer") && text.contains("Enter"))
        << text.toStdString();
}

TEST_F(GameWindowTest, PointerPositionsReachTheWindowInTwips)
{
    frmGame& game = program.game;
    game.mnuMouse.Checked = true;
    // 100.5 px is 1507.5 twips, and the fraction is kept rather than rounded.
    SendMouse(QEvent::MouseMove, QPointF(100.5, 20), Qt::NoButton);
    // Mouse mode centres the launcher on the pointer's X.
    EXPECT_EQ(game.Launcher.Left(), 1507.5f - game.Launcher.Width() / 2);
    // At x 0 the launcher's centre sits on the left edge, so its Left is minus half its width.
    SendMouse(QEvent::MouseMove, QPointF(0, 300), Qt::NoButton);
    EXPECT_EQ(game.Launcher.Left(), -game.Launcher.Width() / 2);
}

TEST_F(GameWindowTest, AClickOnALabelIsTheWindowsClickAndFires)
{
    frmGame& game = program.game;
    // (40, 10) px lies on the Ready label, and a click there counts as the window's own click.
    const QPointF onReadyLabel(40, 10);
    // A right-button click does not fire.
    SendMouse(QEvent::MouseButtonPress, onReadyLabel, Qt::RightButton);
    SendMouse(QEvent::MouseButtonRelease, onReadyLabel, Qt::RightButton);
    EXPECT_FALSE(game.ShotFlying);

    SendMouse(QEvent::MouseButtonPress, onReadyLabel, Qt::LeftButton);
    EXPECT_FALSE(game.ShotFlying) << "a click is the release after the press";
    // Firing sets ShotFlying and changes the label's caption to Busy.
    SendMouse(QEvent::MouseButtonRelease, onReadyLabel, Qt::LeftButton);
    EXPECT_TRUE(game.ShotFlying);
    EXPECT_EQ(game.LblReady.Caption(), "Busy");
}

}  // namespace
