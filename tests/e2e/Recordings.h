#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <map>

// Recordings the real game writes with --record, and their replays through
// kavrel-replay.
namespace e2e {

QByteArray ReadFile(const QString& path);
// Writes `bytes` to `path`; a file that cannot be written fails the test.
void WriteFile(const QString& path, const QByteArray& bytes);
QStringList Lines(const QByteArray& text);
// The snapshots a recording holds, its "#= " lines without their mark.
QStringList RecordedSnapshots(const QByteArray& recording);

struct Replayed {
    int status = -1;
    QStringList dumps;
    QString errors;
};
// Runs `script` through kavrel-replay with `appDir` as the game's folder.
Replayed Replay(const QByteArray& script, const QString& appDir);
// A fresh folder holding `files` (name to bytes), for kavrel-replay.
QString AppFolder(const QTemporaryDir& root, const QString& name, const std::map<QString, QByteArray>& files);
// The replay of a recording prints exactly the snapshots the real game
// wrote, and leaves the score file the real game left.
void ExpectReplaysExactly(const QByteArray& recording, const QByteArray& startTable, const QByteArray& endTable,
                          int snapshots);

}  // namespace e2e
