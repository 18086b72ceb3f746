// Full screen: F11 gives the game the whole screen as the resize it is (the
// game's own handler seats the launcher on the new bottom edge), and F11
// again gives the window back its size and place.

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include "Fixture.h"

namespace e2e {
namespace {

using namespace scene;

class FullScreenTest : public E2eTest {};

bool WaitForRect(Game& game, const QRect& expected, int timeoutMs = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (game.WindowRect() != expected && clock.elapsed() < timeoutMs)
        QThread::msleep(20);
    return game.WindowRect() == expected;
}

TEST_F(FullScreenTest, F11FillsTheScreenWithTheGameAndBackGivesTheWindowItsPlace)
{
    QTemporaryDir settings;
    Game::Options options;
    options.env.insert("XDG_CONFIG_HOME", settings.path());
    Game game(options);
    const QRect window = game.WindowRect();
    const QRect outer = game.OuterRect();
    const QRect screen(QPoint(0, 0), game.X().ScreenSize());

    game.Activate();
    game.Key("F11");
    ASSERT_TRUE(WaitForRect(game, screen))
        << "the window after F11: " << game.WindowRect() << ", the screen " << screen;
    EXPECT_TRUE(game.FrameExtents().isNull()) << "a frame around the full screen";
    const QRect client = game.ClientRect();
    EXPECT_EQ(client, screen.adjusted(0, game.MenuBarHeight(), 0, 0));
    // The resize handler seated the launcher on the new bottom edge.
    QImage image;
    EXPECT_TRUE(game.WaitFor(
        [&](const QImage& shot) {
            const auto launcher = Launcher(shot);
            return shot.size() == client.size() && launcher && launcher->bottom() == shot.height() - 1;
        },
        image, 3000))
        << "no launcher on the full screen's bottom edge";
    SaveScreenshot(image, "full-screen.png");

    game.Key("F11");
    ASSERT_TRUE(WaitForRect(game, window))
        << "the window after F11 again: " << game.WindowRect() << ", before " << window;
    EXPECT_EQ(game.OuterRect(), outer) << "the frame and place came back";
    EXPECT_TRUE(game.WaitFor(
        [&](const QImage& shot) {
            const auto launcher = Launcher(shot);
            return launcher && launcher->bottom() == shot.height() - 1;
        },
        image, 3000))
        << "no launcher on the window's bottom edge";
}

}  // namespace
}  // namespace e2e
