// Pause in the real window: P and the focus leaving stop the game's clock
// with the field drawn under the notice, the player's other keys wait, and
// the recording made across the pause has no trace of it and replays to
// its snapshot.

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include "Fixture.h"
#include "Scripted.h"

namespace e2e {
namespace {

using namespace scene;

// "Paused — press P" in white in a box at the middle of the field, where
// nothing of the game is drawn.
bool ShowsPausedNotice(const QImage& client)
{
    const QRect middle(client.width() / 2 - 150, client.height() / 2 - 40, 300, 80);
    return Count(client, middle, [](QRgb c) { return R(c) > 200 && G(c) > 200 && B(c) > 200; }) > 200;
}

// A game of its own with the player's settings in a folder of the test's.
Game::Options Fresh(const QTemporaryDir& settings, QStringList args = {})
{
    Game::Options options;
    options.args = std::move(args);
    options.ownFolderWith = QStringList{"score.dat"};
    options.env.insert("XDG_CONFIG_HOME", settings.path());
    return options;
}

class PauseTest : public E2eTest {};

TEST_F(PauseTest, APauseMidFlightHoldsEveryTargetAndTheShotAndLeavesNoTraceInTheRecording)
{
    QTemporaryDir scratch;
    const QString recordingPath = scratch.filePath("paused.txt");
    Game game(Fresh(scratch, {"--record", recordingPath}));
    const QByteArray startTable = ReadFile(QDir(game.Folder()).filePath("score.dat"));

    game.Activate();
    game.Key("Return");
    QImage client;
    ASSERT_TRUE(game.WaitFor(ShowsBusy, client, 3000)) << "no shot in the air after Enter";
    game.Key("p");
    ASSERT_TRUE(game.WaitFor(ShowsPausedNotice, client, 3000)) << "no notice after P";
    SaveScreenshot(client, "paused.png");
    ASSERT_TRUE(ShowsBusy(client)) << "the shot ended before the pause";

    // Some seconds of pause, with keys that must wait: nothing moves.
    const QImage paused = game.Client();
    QThread::msleep(1500);
    game.Key("Left Left Return");
    QThread::msleep(1500);
    EXPECT_EQ(game.Client(), paused) << "the field changed while paused";

    game.Key("p");
    ASSERT_TRUE(game.WaitFor([](const QImage& image) { return !ShowsPausedNotice(image); }, client, 3000))
        << "the notice stayed after P";
    ASSERT_TRUE(game.WaitFor(ShowsReady, client, 3000)) << "the shot never ended after the pause";
    game.ClickCloseBox();
    ASSERT_EQ(game.WaitForExit(10000), 0) << game.ErrorOutput().toStdString();

    const QByteArray recording = ReadFile(recordingPath);
    for (const QString& line : Lines(recording)) {
        EXPECT_NE(line, "keydown 80") << "P reached the game";
        EXPECT_NE(line, "keydown 37") << "a key pressed while paused reached the game";
    }
    EXPECT_EQ(Lines(recording).count("keypress 13"), 1) << recording.toStdString();
    ExpectReplaysExactly(recording, startTable, startTable, 1);
}

TEST_F(PauseTest, TheFocusLeavingPausesUntilThePlayerResumes)
{
    QTemporaryDir settings;
    Game game(Fresh(settings));
    game.Activate();
    QImage client;

    // Another program's window, in a corner away from the game, takes the
    // focus as it opens.
    QProcess other;
    other.setProcessEnvironment(game.Desk().Environment());
    other.start("xev", {"-geometry", "40x40+1500+1100"});
    ASSERT_TRUE(other.waitForStarted(5000));
    const bool noticed = game.WaitFor(ShowsPausedNotice, client, 5000);
    Stop(other);
    ASSERT_TRUE(noticed) << "no notice when the focus left";

    // Back in the game, it stays paused until the player says.
    game.Activate();
    const QImage paused = game.Client();
    QThread::msleep(1000);
    EXPECT_EQ(game.Client(), paused) << "the game went on without the player";
    game.Key("p");
    ASSERT_TRUE(game.WaitFor([](const QImage& image) { return !ShowsPausedNotice(image); }, client, 3000));
    const QRect targets(0, TargetTopLimit, client.width(), TargetsBottom - TargetTopLimit);
    const QImage resumed = client.copy(targets);
    QImage last;
    EXPECT_TRUE(game.WaitFor([&](const QImage& image) { return image.copy(targets) != resumed; }, last, 3000))
        << "the targets stand still after P";
}

}  // namespace
}  // namespace e2e
