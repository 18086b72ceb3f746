#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "Fixture.h"
#include "Panel.h"

namespace e2e {
namespace {

using namespace scene;

// The real game at the end of a stage (see StagedGame.cpp).
Game::Options Staged(int stage, int score, std::optional<QStringList> files = std::nullopt)
{
    Game::Options options;
    options.program = StagedProgram();
    options.args = {QString::number(stage), QString::number(score)};
    options.ownFolderWith = std::move(files);
    return options;
}

bool LauncherSeated(const QImage& client)
{
    const auto launcher = Launcher(client);
    return launcher && launcher->bottom() == client.height() - 1 && launcher->height() == LauncherHeight;
}

// Waits for the client area to be repainted at the window's size with the
// panel centred and the launcher seated, as the resize handler places them;
// the last look either way.
QImage WaitForResizeHandled(Game& game)
{
    QImage client;
    game.WaitFor(
        [&](const QImage& image) {
            return image.size() == game.ClientRect().size() && PanelCentred(game, image) && LauncherSeated(image);
        },
        client, Patience);
    return client;
}

// Resizes the window's own area (menu bar and client) through the X server,
// as a window manager does, and waits for the game to have handled it.
QImage ResizeTo(Game& game, QSize windowSize)
{
    game.Desk().Xdo({"windowsize", QString::number(game.Window()), QString::number(windowSize.width()),
                     QString::number(windowSize.height())});
    QImage client;
    game.WaitFor([&](const QImage&) { return game.WindowRect().size() == windowSize; }, client, Patience);
    return WaitForResizeHandled(game);
}

// The launcher sits on the bottom edge of whatever client area there is.
void ExpectLauncherSeated(const QImage& client, const std::string& what)
{
    const auto launcher = Launcher(client);
    ASSERT_TRUE(launcher) << what << ": no launcher in the bottom rows of a " << client.size() << " client area";
    EXPECT_EQ(launcher->bottom(), client.height() - 1) << what << ": the launcher's bottom row for a client area "
                                                       << client.height() << " high, seen at " << *launcher;
    EXPECT_EQ(launcher->height(), LauncherHeight) << what << ": the launcher at rest, seen at " << *launcher;
}

class PanelTest : public E2eTest {};

TEST_F(PanelTest, TheStagePanelOpensCentredOnTheOuterSizeTheWindowManagerGaveTheWindow)
{
    Game game(Staged(1, 75));
    const QImage client = WaitForCentredPanel(game);
    ExpectPanelCentred(game, client, "the stage panel at the start");
}

TEST_F(PanelTest, TheFinalPanelStaysCentredAndTheLauncherSeatedAsTheWindowIsResizedAndMaximised)
{
    Game game(Staged(8, 1234));
    QImage client = WaitForCentredPanel(game);
    ExpectPanelCentred(game, client, "the final panel");
    SaveScreenshot(game.Outer(), "final-panel.png");

    const int bar = game.MenuBarHeight();
    for (QSize size : {QSize(800, 560), QSize(500, 380)}) {
        client = ResizeTo(game, size);
        const std::string what = "resized to a client area of " + std::to_string(size.width()) + "x" +
                                 std::to_string(size.height() - bar);
        ASSERT_EQ(client.size(), QSize(size.width(), size.height() - bar)) << what;
        ExpectPanelCentred(game, client, what);
        ExpectLauncherSeated(client, what);
    }

    // A double click on the title bar maximises the window in openbox.
    const QRect outer = game.OuterRect();
    game.Desk().Xdo({"mousemove", QString::number(outer.center().x()),
                     QString::number(outer.top() + game.FrameExtents().top() / 2), "click", "--repeat", "2", "--delay",
                     "80", "1"});
    QElapsedTimer clock;
    clock.start();
    std::vector<QString> states;
    while (clock.elapsed() < Patience) {
        states = game.X().States(game.Window());
        if (std::ranges::count(states, "_NET_WM_STATE_MAXIMIZED_HORZ") &&
            std::ranges::count(states, "_NET_WM_STATE_MAXIMIZED_VERT"))
            break;
        QThread::msleep(50);
    }
    ASSERT_TRUE(std::ranges::count(states, "_NET_WM_STATE_MAXIMIZED_VERT"))
        << "the window is not maximised after a double click on its title bar";
    client = WaitForResizeHandled(game);
    EXPECT_GT(client.width(), 1000) << "the maximised client area on a 1600x1200 screen";
    ExpectPanelCentred(game, client, "maximised");
    ExpectLauncherSeated(client, "maximised");
}

TEST_F(PanelTest, SaveTakesANameAndShowsTheHighScoresWhileAResizeWaitsBehindThem)
{
    Game game(Staged(8, 1234, QStringList{"score.dat"}));
    QImage client = WaitForCentredPanel(game);
    const auto panel = Panel(client);
    ASSERT_TRUE(panel);

    // Save: the name window, modal over the game.
    game.ClickAt(game.ToScreen(SaveButton(*panel)));
    const auto nameWindow = game.WaitForOtherWindow();
    ASSERT_TRUE(nameWindow) << "no name window after Save";
    EXPECT_EQ(game.X().Title(*nameWindow), "       Enter Your Name");
    EXPECT_EQ(game.X().TransientFor(*nameWindow), game.Window()) << "the name window stands over the game";
    EXPECT_EQ(game.X().Geometry(*nameWindow).size(), QSize(195, 66)) << "the name window's client size";
    SaveScreenshot(game.SteadyPicture(game.X().Geometry(*nameWindow).marginsAdded(*game.X().FrameExtents(*nameWindow))),
                   "name-window.png");

    // The game window resized behind it: its resize handler waits.
    const QSize resized(720, 500);
    game.Desk().Xdo({"windowsize", QString::number(game.Window()), QString::number(resized.width()),
                     QString::number(resized.height())});
    game.WaitFor([&](const QImage&) { return game.WindowRect().size() == resized; }, client, Patience);

    ASSERT_TRUE(game.WaitForKeyboard(*nameWindow)) << "the name window never got the keyboard";
    game.Type("Tester");
    game.Key("alt+o");
    const auto scoresWindow = game.WaitForWindowTitled("               High Scores");
    ASSERT_TRUE(scoresWindow) << "no high-score window after the name's OK";
    const QRect scores = game.X().Geometry(*scoresWindow);
    EXPECT_EQ(scores.size(), QSize(201, 321)) << "the high-score window's client size";
    SaveScreenshot(game.SteadyPicture(scores.marginsAdded(*game.X().FrameExtents(*scoresWindow))), "high-scores.png");

    // The table in the game's folder: "Tester" first with 1234 points.
    QFile table(QDir(game.Folder()).filePath("score.dat"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QByteArray first = table.read(14);
    ASSERT_EQ(first.size(), 14);
    EXPECT_EQ(first.left(10), QByteArray("Tester    ")) << "the first record's name";
    const auto points = static_cast<qint32>(static_cast<quint8>(first[10]) | static_cast<quint8>(first[11]) << 8 |
                                            static_cast<quint8>(first[12]) << 16 |
                                            static_cast<quint8>(first[13]) << 24);
    EXPECT_EQ(points, 1234) << "the first record's score";

    // OK closes the table; the game window then gets its resize.
    game.ClickAt(scores.topLeft() + QPoint(40 + 48, 288 + 12));
    EXPECT_TRUE(game.WaitUntilNoOtherWindow()) << "the high-score window still shows after its OK";
    client = WaitForResizeHandled(game);
    ExpectPanelCentred(game, client, "after the modal windows closed on a resized game window");
    ExpectLauncherSeated(client, "after the modal windows closed on a resized game window");
}

}  // namespace
}  // namespace e2e
