#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "Fixture.h"

namespace e2e {
namespace {

// Starts of the game, each on a fresh server, enough for the fault to show on
// a busy machine (it ended about one start in seven).
constexpr int Starts = 20;

// An X server as xvfb-run starts one: it resets whenever its last client
// leaves. Its display number is known (and it takes connections) once it
// has written it.
class ResettingServer {
public:
    ResettingServer()
    {
        server_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "640x480x24"});
        QByteArray out;
        while (!out.contains('\n') && server_.state() != QProcess::NotRunning) {
            server_.waitForReadyRead(1000);
            out += server_.readAllStandardOutput();
        }
        if (out.contains('\n'))
            display_ = ":" + QString::fromLatin1(out.left(out.indexOf('\n')).trimmed());
    }
    ~ResettingServer() { Stop(server_); }
    QString Display() const { return display_; }

private:
    QProcess server_;
    QString display_;
};

// The game checks for a display before Qt connects; on a server that resets
// when the check's connection leaves, Qt's connection, made in the middle of
// that reset, was dropped, and Qt aborted the game. Each start here plays a
// one-line script that closes the game, with both cores kept busy.
TEST(ServerResetTest, TheGameStartsOnAServerThatResetsWhenItsLastClientLeaves)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
        GTEST_SKIP() << "no Xvfb";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QFile script(scratch.filePath("close.txt"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("close\n");
    script.close();

    std::vector<std::unique_ptr<QProcess>> busy;
    for (int core = 0; core < 2; ++core) {
        busy.push_back(std::make_unique<QProcess>());
        busy.back()->start("sh", {"-c", "while :; do :; done"});
        ASSERT_TRUE(busy.back()->waitForStarted());
    }
    for (int start = 1; start <= Starts && !HasFailure(); ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        ResettingServer server;
        ASSERT_FALSE(server.Display().isEmpty()) << "Xvfb did not start";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"WAYLAND_DISPLAY", "XAUTHORITY"})
            env.remove(name);
        env.insert("DISPLAY", server.Display());
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("HOME", scratch.path());
        env.insert("XDG_RUNTIME_DIR", scratch.path());
        QProcess game;
        game.setProcessEnvironment(env);
        game.start(GameProgram(), {"--play", script.fileName(), "--speed", "max"});
        const bool finished = game.waitForFinished(120000);
        if (!finished)
            Stop(game);
        ASSERT_TRUE(finished) << "the game did not end";
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit)
            << "the game crashed: " << game.readAllStandardError().toStdString();
        EXPECT_EQ(game.exitCode(), 0) << game.readAllStandardError().toStdString();
    }
    for (auto& process : busy)
        Stop(*process);
}

}  // namespace
}  // namespace e2e
