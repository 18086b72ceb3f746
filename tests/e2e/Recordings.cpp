/*
 * Checks a recording the real game wrote against its replay through kavrel-replay.
 * ExpectReplaysExactly pulls the "#= " snapshot lines out of the recording and builds a fresh app
 * folder whose score.dat holds the start table. It feeds the whole recording to the replay program
 * on standard input and compares each printed dump event with the matching snapshot. Finally it
 * compares the score file the replay leaves with the end table. AppFolder has to run before
 * Replay, so that the replay starts from the given table.
 */
#include "Recordings.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include "Desktop.h"
#include "Fixture.h"

namespace e2e {

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A failed ASSERT returns from this function only, so the write is skipped; callers carry on
    // unless they check for a fatal failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    file.write(bytes);
}

QStringList Lines(const QByteArray& text)
{
    // SkipEmptyParts drops blank lines and the empty piece after a trailing newline, so "a\n\nb\n"
    // gives two lines.
    return QString::fromUtf8(text).split('\n', Qt::SkipEmptyParts);
}

// The snapshots a recording holds, its "#= " lines without their mark.
QStringList RecordedSnapshots(const QByteArray& recording)
{
    QStringList snapshots;
    for (const QString& line : Lines(recording)) {
        if (line.startsWith("#= "))
            snapshots << line.mid(3);
    }
    return snapshots;
}

// Runs `script` through kavrel-replay with `appDir` as the game's folder.
Replayed Replay(const QByteArray& script, const QString& appDir)
{
    QProcess replay;
    replay.start(ReplayProgram(), {"--app-dir", appDir});
    replay.waitForStarted(5000);
    replay.write(script);
    // Closing standard input after the script lets the replay see the end of its input.
    replay.closeWriteChannel();
    Replayed result;
    // On a timeout the process is stopped and the default result goes back, with status -1 and no
    // dumps, which fails the status check in ExpectReplaysExactly.
    if (!replay.waitForFinished(60000)) {
        Stop(replay);
        return result;
    }
    result.status = replay.exitCode();
    result.errors = QString::fromUtf8(replay.readAllStandardError());
    // Only the dump events are kept, in the order printed; any other output line is dropped.
    for (const QString& line : Lines(replay.readAllStandardOutput())) {
        if (line.startsWith("{\"event\":\"dump\""))
            result.dumps << line;
    }
    return result;
}

// A fresh folder holding `files` (name to bytes), for kavrel-replay.
QString AppFolder(const QTemporaryDir& root, const QString& name, const std::map<QString, QByteArray>& files)
{
    const QString folder = QDir(root.path()).filePath(name);
    // mkpath also creates missing parents and succeeds when the folder already exists.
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
    ASSERT_EQ(Lines(recording).last(), "close") << "the program's end is the recording's last line";
    QTemporaryDir root;
    // The replay folder starts with only score.dat, holding the start table; it lives under root,
    // which removes it when this function returns.
    const QString appDir = AppFolder(root, "replayed", {{"score.dat", startTable}});
    const Replayed replayed = Replay(recording, appDir);
    ASSERT_EQ(replayed.status, 0) << replayed.errors.toStdString();
    // This size check is fatal, so the loop below never indexes past the dumps.
    ASSERT_EQ(replayed.dumps.size(), recorded.size());
    for (int i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(replayed.dumps[i], recorded[i]) << "snapshot " << i + 1;
    EXPECT_EQ(ReadFile(QDir(appDir).filePath("score.dat")), endTable) << "the replayed game's table";
}

}  // namespace e2e
