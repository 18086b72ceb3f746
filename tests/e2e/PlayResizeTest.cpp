// A played script that asks for a window larger than any screen.

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include "Fixture.h"

namespace e2e {
namespace {

// The most the game may take at its peak (it takes about a tenth of it).
constexpr qint64 MostPeakKiB = 1024 * 1024;

// The peak memory of process `pid`, in KiB; -1 when it cannot be read.
qint64 PeakKiB(long pid)
{
    QFile status(QString("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

class PlayResizeTest : public E2eTest {};

// The real window is asked for no more than the screen holds: asked for the
// whole size, the window system cut it only after a picture of 32767 pixels
// square (4 GB) had been made for it. The game goes on at the script's size.
TEST_F(PlayResizeTest, AResizeLargerThanAnyScreenAsksTheScreenAtMost)
{
    QTemporaryDir scratch;
    const QString scriptPath = scratch.filePath("huge.txt");
    QFile script(scriptPath);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("resize 2147483647 2147483647\nadvance 100\n");
    script.close();
    Game::Options options;
    options.args = {"--play", scriptPath, "--speed", "max"};
    Game game(options);
    const QSize screen = game.X().ScreenSize();

    // The design's client area is 634 pixels wide: the window grows.
    QElapsedTimer clock;
    clock.start();
    while (game.WindowRect().width() <= 634 && clock.elapsed() < 30000)
        QThread::msleep(50);
    const QRect window = game.WindowRect();
    EXPECT_GT(window.width(), 634) << "the window did not grow";
    EXPECT_LE(window.width(), screen.width());
    EXPECT_LE(window.height(), screen.height());
    // Once the window is painted where the design never reached, every
    // picture for it has been made.
    const auto beyondDesign = [&game] {
        return game.X().Grab(QRect(game.ToScreen(QPoint(700, 300)), QSize(1, 1))).pixelColor(0, 0);
    };
    clock.restart();
    while (beyondDesign() != QColor(Qt::black) && clock.elapsed() < 30000)
        QThread::msleep(50);
    EXPECT_EQ(beyondDesign(), QColor(Qt::black)) << "the window was not painted";
    const std::optional<long> pid = game.X().Pid(game.Window());
    ASSERT_TRUE(pid);
    const qint64 peak = PeakKiB(*pid);
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, MostPeakKiB) << "the game's peak memory";
    EXPECT_TRUE(game.Running()) << game.ErrorOutput().toStdString();
}

}  // namespace
}  // namespace e2e
