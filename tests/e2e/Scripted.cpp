/*
 * Supports end-to-end tests that run the game on a script: file and line helpers, counting
 * commands in a recording as it grows, replaying a recording through kavrel-replay, and cutting
 * the whole-game scenario short at a stop line. SaveAtTheFinalPanelAndQuit first waits until the
 * recording holds the closing snapshot. It then works the final panel's Save, the name window and
 * the high-score window, and closes the game, expecting exit code 0. ExpectReplaysExactly then
 * replays that recording in a fresh folder and compares the dumps and the score file. Helpers that
 * use ASSERT only end themselves on failure, so callers wrap them in ASSERT_NO_FATAL_FAILURE.
 */
#include "Scripted.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <stdexcept>

#include <gtest/gtest.h>

#include "Desktop.h"
#include "Panel.h"
#include "Scene.h"
#include "script/ScriptReader.h"

namespace e2e {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // It throws rather than asserting, so a failure also stops AppFolder's loop; a short write
    // counts as failing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + file.errorString().toStdString());
}

QStringList Lines(const QByteArray& text)
{
    return QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts);
}

QStringList RecordedSnapshots(const QByteArray& recording)
{
    QStringList snapshots;
    for (const QString& line : Lines(recording)) {
        if (line.startsWith("#= "))
            snapshots << line.mid(3);
    }
    return snapshots;
}

int CountCommand(const QByteArray& recording, const QString& command)
{
    int count = 0;
    for (const QString& line : Lines(recording))
        count += line == command || line.startsWith(command + ' ');
    return count;
}

bool WaitForRecorded(const QString& path, const QString& command, int count, int timeoutMs)
{
    // The whole file is read again on each check; an absent or unreadable file reads as empty,
    // which counts zero.
    return WaitUntil([&] { return CountCommand(ReadFile(path), command) >= count; }, timeoutMs);
}

Replayed Replay(const QByteArray& script, const QString& appDir)
{
    QProcess replay;
    replay.start(ReplayProgram(), {"--app-dir", appDir});
    replay.waitForStarted(30000);
    replay.write(script);
    // Closing standard input after the script lets the replay see the end of its input.
    replay.closeWriteChannel();
    Replayed result;
    // On a timeout the process is stopped and the default result goes back, with status -1 and no
    // dumps.
    if (!replay.waitForFinished(120000)) {
        Stop(replay);
        return result;
    }
    result.status = replay.exitCode();
    result.errors = QString::fromUtf8(replay.readAllStandardError());
    for (const QString& line : Lines(replay.readAllStandardOutput())) {
        if (line.startsWith("{\"event\":\"dump\""))
            result.dumps << line;
    }
    return result;
}

QByteArray WholeGameUpTo(const QString& stop)
{
    QByteArray script;
    for (const QString& line : Lines(ReadFile(QDir(KAVREL_E2E_SCENARIOS).filePath("whole_game.txt")))) {
        // The stop line is left out, and a stop line that never appears returns the whole
        // scenario; blank lines are dropped and each kept line ends in a newline.
        if (line == stop)
            break;
        script += line.toUtf8() + '\n';
    }
    return script;
}

void SaveAtTheFinalPanel(Game& game, const std::function<void(Game&)>& enterName)
{
    const QImage client = WaitForCentredPanel(game);
    ASSERT_TRUE(PanelCentred(game, client)) << "no final panel centred in the window where the script ends";
    // The Save button is found at its fixed offset in the panel and then converted to a screen
    // position.
    game.ClickAt(game.ToScreen(scene::SaveButton(*scene::Panel(client))));
    // Window titles must match exactly, leading spaces included.
    const auto nameWindow = game.WaitForWindowTitled("       Enter Your Name");
    ASSERT_TRUE(nameWindow) << "no name window after Save";
    // Waiting for the keyboard keeps the typed name from going to another window.
    ASSERT_TRUE(game.WaitForKeyboard(*nameWindow)) << "the name window never got the keyboard";
    enterName(game);
    game.Key("alt+o");
    const auto scoresWindow = game.WaitForWindowTitled("               High Scores");
    ASSERT_TRUE(scoresWindow) << "no high-score window after the name's OK";
    ASSERT_TRUE(game.WaitForKeyboard(*scoresWindow)) << "the high-score window never got the keyboard";
    game.Key("Return");
    ASSERT_TRUE(game.WaitUntilNoOtherWindow()) << "the high-score window stayed after its OK";
}

void SaveAtTheFinalPanelAndQuit(Game& game, const QString& recording, const QString& name)
{
    // This overload types the given name as plain text.
    SaveAtTheFinalPanelAndQuit(game, recording, [&name](Game& player) { player.Type(name); });
}

void SaveAtTheFinalPanelAndQuit(Game& game, const QString& recording, const std::function<void(Game&)>& enterName)
{
    // The recording takes the game's snapshot where the script ends.
    ASSERT_TRUE(WaitForRecorded(recording, "#=", 1, WholeGamePatience))
        << "the script did not reach its end: " << game.ErrorOutput().toStdString();
    // ASSERT_NO_FATAL_FAILURE makes a failed step inside the save stop this function too, before
    // the game is closed.
    ASSERT_NO_FATAL_FAILURE(SaveAtTheFinalPanel(game, enterName));
    game.Activate();
    game.ClickCloseBox();
    // The game must exit with code 0 within Patience; the error output is shown otherwise.
    ASSERT_EQ(game.WaitForExit(Patience), 0) << game.ErrorOutput().toStdString();
}

// A fresh folder holding `files` (name to bytes), for kavrel-replay.
QString AppFolder(const QTemporaryDir& root, const QString& name, const std::map<QString, QByteArray>& files)
{
    const QString folder = QDir(root.path()).filePath(name);
    QDir().mkpath(folder);
    for (const auto& [file, bytes] : files)
        WriteFile(QDir(folder).filePath(file), bytes);
    return folder;
}

// The replay of a recording prints exactly the snapshots the real game
// wrote, and leaves the score file the real game left.
void ExpectReplaysExactly(const QByteArray& recording, const QByteArray& startTable, const QByteArray& endTable,
                          int snapshots)
{
    const QStringList recorded = RecordedSnapshots(recording);
    ASSERT_EQ(recorded.size(), snapshots) << recording.toStdString();
    const QStringList lines = Lines(recording);
    // A recording needs at least its header, "close" and the end line.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), replay::RecordingHeader.data());
    ASSERT_EQ(lines.last(), replay::RecordingEnd.data()) << "the recording is closed";
    // "close" stands just before the end line, which the recording writes after the last input.
    ASSERT_EQ(lines[lines.size() - 2], "close") << "the program's end is the recording's last input";
    QTemporaryDir root;
    const QString appDir = AppFolder(root, "replayed", {{"score.dat", startTable}});
    // The replay starts from a folder whose only file is score.dat holding the start table.
    const Replayed replayed = Replay(recording, appDir);
    ASSERT_EQ(replayed.status, 0) << replayed.errors.toStdString();
    // This size check is fatal, so the loop below never indexes past the dumps.
    ASSERT_EQ(replayed.dumps.size(), recorded.size());
    for (int i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(replayed.dumps[i], recorded[i]) << "snapshot " << i + 1;
    EXPECT_EQ(ReadFile(QDir(appDir).filePath("score.dat")), endTable) << "the replayed game's table";
}

}  // namespace e2e
