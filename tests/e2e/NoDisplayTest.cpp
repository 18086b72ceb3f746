/*
 * Runs the game with no usable display in four environments and checks that it ends normally with
 * status 1, prints one line on stderr naming what it tried, and prints nothing on stdout. Each run
 * empties the display variables, points the runtime folder at a fresh temporary one, then adds the
 * case's own settings.
 */
#include <QProcess>
#include <QTemporaryDir>

#include "Fixture.h"

namespace e2e {
namespace {

struct NoDisplayCase {
    const char* what;
    QStringList env;  // NAME=value
    QString expected;
};

// Started where there is no display, the game says what it tried in one
// line and ends with status 1; Qt would abort and dump core.
TEST(NoDisplayTest, TheGameSaysWhatItTriedAndEndsWithStatusOne)
{
    // A fresh runtime folder holds no Wayland socket, so the expected message can name the
    // wayland-0 path inside it.
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString socket = runtime.filePath("wayland-0");
    const NoDisplayCase cases[] = {
        {"nothing set",
         {},
         "kavrel: no display to show the game on (X11: DISPLAY is not set; Wayland: no compositor at " + socket + ")"},
        {"a display nobody serves",
         {"DISPLAY=:249"},
         "kavrel: no display to show the game on (X11: cannot open display \":249\"; Wayland: no compositor at " +
             socket + ")"},
        {"Wayland asked for",
         {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=/nowhere/wayland-9"},
         "kavrel: no display to show the game on (Wayland: no compositor at /nowhere/wayland-9)"},
        {"X11 asked for", {"QT_QPA_PLATFORM=xcb"}, "kavrel: no display to show the game on (X11: DISPLAY is not set)"},
    };
    for (const NoDisplayCase& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
            env.remove(name);
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        for (const QString& setting : c.env)
            env.insert(setting.section('=', 0, 0), setting.section('=', 1));
        QProcess game;
        game.setProcessEnvironment(env);
        game.start(GameProgram(), {});
        // The wait returns false on timeout, and this ASSERT then ends the whole test, skipping
        // any later cases.
        ASSERT_TRUE(game.waitForFinished(Patience)) << c.what << ": the game still runs";
        EXPECT_EQ(game.exitStatus(), QProcess::NormalExit) << c.what << ": the game crashed";
        EXPECT_EQ(game.exitCode(), 1) << c.what;
        EXPECT_EQ(QString::fromLocal8Bit(game.readAllStandardError()), c.expected + "\n") << c.what;
        EXPECT_TRUE(game.readAllStandardOutput().isEmpty()) << c.what;
    }
}

}  // namespace
}  // namespace e2e
