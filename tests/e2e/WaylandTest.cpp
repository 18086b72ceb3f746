#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "Fixture.h"
#include "LauncherPlace.h"
#include "Sway.h"
#include "WaylandGame.h"

namespace e2e {
namespace {

using namespace scene;

const QString AppId = "org.kavrel.Kavrel";

// The essentials of the X11 scenarios, with the game a native Wayland
// client of a tiling compositor that sizes its window itself.
class WaylandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = Sway::Missing();
        if (!missing.isEmpty())
            GTEST_SKIP() << "no Wayland desktop for the end-to-end tests: missing " << missing.toStdString();
        Sway::Get();
    }
};

TEST_F(WaylandTest, TheGameRunsNativelyAtTheSizeTheCompositorGivesAndHidesThePointerOverItsClientAreaOnly)
{
    WaylandGame::Options options;
    options.logProtocol = true;
    WaylandGame game(options);
    const Sway::View window = game.Window();
    EXPECT_EQ(window.appId, AppId) << "the window's app id, which finds its desktop entry and icon";
    EXPECT_EQ(window.title, "Kavrel");
    // Tiled: the whole screen but sway's border and title bar, far larger
    // than the design size.
    EXPECT_GT(window.area.width(), 1500) << "the tiled window's width";
    EXPECT_GT(window.area.height(), 1100) << "the tiled window's height";

    QImage client;
    // The targets drift and may overlap for a moment: a look where they are
    // apart.
    ASSERT_TRUE(game.WaitFor(
        [](const QImage& image) { return ShowsReady(image) && Launcher(image) && TargetBlobs(image).size() >= 5; },
        client))
        << "no \"Ready\", launcher and targets on the start screen";
    SaveScreenshot(client, "wayland-start.png");
    const auto launcher = Launcher(client);
    EXPECT_EQ(launcher->bottom(), client.height() - 1)
        << "the launcher seated on the bottom edge of a " << client.size() << " client area";
    EXPECT_GE(TargetBlobs(client).size(), 5u) << "targets drifting below the labels";

    const QRect area = game.ClientRect();
    struct Place {
        const char* where;
        QPoint screen;
        bool shows;
    };
    // The compositor draws the pointer; the game asks it for a picture or
    // for none as the pointer enters its parts.
    for (const Place& place :
         {Place{"over the client area", area.center(), false},
          Place{"over the menu bar", QPoint(area.right() - 60, window.area.top() + 3), true},
          Place{"near the client area's corner", area.bottomRight() - QPoint(4, 4), false},
          Place{"back over the menu bar", QPoint(area.left() + 300, window.area.top() + 3), true}}) {
        game.Desk().MoveTo(place.screen);
        std::optional<bool> shown;
        QElapsedTimer clock;
        clock.start();
        do {
            QThread::msleep(50);
            shown = game.PointerShown();
        } while (shown != place.shows && clock.elapsed() < Patience);
        EXPECT_EQ(shown, std::optional<bool>(place.shows))
            << "the pointer " << place.where << " at " << place.screen << ": "
            << (shown ? (*shown ? "a picture" : "hidden") : "never set");
    }
}

TEST_F(WaylandTest, ArrowsStepTheLauncherAndInMouseModeItFollowsThePointerAndAClickFires)
{
    WaylandGame game({});
    ASSERT_TRUE(LauncherAt(game, Pixels(LauncherStartLeft))) << "at the start";
    for (int k = 1; k <= 3; ++k) {
        game.Desk().Key("Right");
        EXPECT_TRUE(LauncherAt(game, Pixels(LauncherStartLeft + k * LauncherStep))) << "after " << k << " steps right";
    }
    game.Desk().Key("Left");
    EXPECT_TRUE(LauncherAt(game, Pixels(LauncherStartLeft + 2 * LauncherStep))) << "after a step back left";

    game.Desk().Key("alt+c m");
    // Far beyond the design width: the window is as wide as sway made it.
    for (int x : {200, 1200}) {
        game.Desk().MoveTo(game.ToScreen(QPoint(x, 300)));
        EXPECT_TRUE(LauncherAt(game, Pixels(x * 15.0 - 202.5))) << "in mouse mode, the pointer at client x = " << x;
    }
    const QImage before = game.Client();
    game.Desk().Click(game.ToScreen(QPoint(1200, 300)));
    // The shot flies for about a second, less than a screenshot of the
    // whole screen may take on a busy machine: its end shows in the score.
    QImage client;
    EXPECT_TRUE(
        game.WaitFor([&](const QImage& image) { return image.copy(ScoreLabel) != before.copy(ScoreLabel); }, client))
        << "the score label after a click in mouse mode";
    EXPECT_TRUE(game.WaitFor(ShowsReady, client)) << "\"Ready\" once the shot has ended";
}

// Waits for the game's window titled `title` to show, take the keyboard and
// stand centred on the game, as sway places a dialog once it knows its
// size; the last look either way.
std::optional<Sway::View> WaitForCentred(WaylandGame& game, const QString& title)
{
    std::optional<Sway::View> view = game.WaitForOtherWindow(title);
    if (!view)
        return view;
    const QRect gameOuter = game.Window().outer;
    WaitUntil(
        [&] {
            for (const Sway::View& other : game.OtherWindows()) {
                if (other.title == title)
                    view = other;
            }
            return (view->area.center() - gameOuter.center()).manhattanLength() <= 2;
        },
        Patience, 50);
    return view;
}

TEST_F(WaylandTest, SaveShowsTheNameAndHighScoreWindowsCentredOnTheGameAndWritesTheTable)
{
    WaylandGame::Options options;
    options.program = StagedProgram();
    options.args = {"8", "1234"};
    options.ownFolderWith = QStringList{"score.dat"};
    WaylandGame game(options);
    // The compositor draws the border; the game's outer size is its own
    // window, menu bar and client area. The panel may first be placed on an
    // estimate of the frame and move once the frame is known: wait for it to
    // settle before the click that aims at its Save button.
    const QSize outer = game.Window().area.size();
    const QPoint centred(static_cast<int>(std::lround(outer.width() / 2.0 - PanelWidth / 2.0)),
                         static_cast<int>(std::lround(outer.height() / 2.0 - PanelHeight / 2.0)));
    QImage client;
    std::optional<QRect> panel;
    game.WaitFor(
        [&](const QImage& image) {
            panel = Panel(image);
            return panel && panel->topLeft() == centred;
        },
        client);
    ASSERT_TRUE(panel) << "no final panel";
    EXPECT_EQ(panel->topLeft(), centred) << "the final panel centred on an outer size of " << outer;
    SaveScreenshot(client, "wayland-final-panel.png");

    game.Desk().Click(game.ToScreen(SaveButton(*panel)));
    const auto name = WaitForCentred(game, "       Enter Your Name");
    ASSERT_TRUE(name) << "no name window after Save";
    EXPECT_TRUE(name->floating) << "the name window floats over the tiled game";
    EXPECT_EQ(name->area.size(), QSize(195, 66)) << "the name window's client size";
    // Wayland leaves a window's place to the compositor: sway centres a
    // dialog's window on the workspace, which the tiled game fills with its
    // border and title bar.
    const QRect gameOuter = game.Window().outer;
    EXPECT_LE((name->area.center() - gameOuter.center()).manhattanLength(), 2)
        << "the name window at " << name->area << " centred on the game at " << gameOuter;
    game.Desk().Type("Tester");
    game.Desk().Key("alt+o");
    const auto scores = WaitForCentred(game, "               High Scores");
    ASSERT_TRUE(scores) << "no high-score window after the name's OK";
    EXPECT_EQ(scores->area.size(), QSize(201, 321)) << "the high-score window's client size";
    EXPECT_LE((scores->area.center() - gameOuter.center()).manhattanLength(), 2)
        << "the high-score window at " << scores->area << " centred on the game at " << gameOuter;
    SaveScreenshot(SteadyPicture([&] { return game.Desk().Grab(scores->outer); }), "wayland-high-scores.png");

    QFile table(QDir(game.Folder()).filePath("score.dat"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QByteArray first = table.read(14);
    ASSERT_EQ(first.size(), 14);
    EXPECT_EQ(first.left(10), QByteArray("Tester    ")) << "the first record's name";

    game.Desk().Click(scores->area.topLeft() + QPoint(40 + 48, 288 + 12));
    EXPECT_TRUE(game.WaitUntilNoOtherWindow()) << "the high-score window still shows after its OK";
}

TEST_F(WaylandTest, HelpAboutShowsAMessageBoxUntilEnterAndClosingTheWindowEndsTheGame)
{
    WaylandGame game({});
    game.Desk().Key("alt+h a");
    const auto box = game.WaitForOtherWindow("Kavrel");
    ASSERT_TRUE(box) << "no message box after Help > About";
    EXPECT_TRUE(box->floating) << "the About box floats over the tiled game";
    const QRect gameArea = game.Window().area;
    EXPECT_TRUE(gameArea.contains(box->area.center()))
        << "the About box at " << box->area << " over the game at " << gameArea;
    const auto text = [](const QImage& shown) {
        return Count(shown, shown.rect(), [](QRgb c) { return R(c) < 80 && G(c) < 80 && B(c) < 80; });
    };
    QImage shown;
    WaitForPicture([&] { return game.Desk().Grab(box->area); }, [&](const QImage& image) { return text(image) > 100; },
                   shown, Patience);
    EXPECT_GT(text(shown), 100) << "the About box shows no text";
    game.Desk().Key("Return");
    EXPECT_TRUE(game.WaitUntilNoOtherWindow()) << "the About box still shows after Enter";

    // The compositor's close, as its title bar's or a key's.
    game.Desk().Command(QString("[con_id=%1] kill").arg(game.Window().id));
    const auto status = game.WaitForExit(Patience);
    ASSERT_TRUE(status) << "the game still runs " << Patience / 1000 << " s after the compositor closed its window";
    EXPECT_EQ(*status, 0) << "the game's exit status; it wrote: " << game.ErrorOutput();
}

}  // namespace
}  // namespace e2e
