#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "Game.h"

// Scripts of the game's own format: played in the real window with --play,
// recorded with --record, and run through kavrel-replay to see what the
// same input does headless.
namespace e2e {

QByteArray ReadFile(const QString& path);
// Writes `bytes` to `path`; throws when it cannot.
void WriteFile(const QString& path, const QByteArray& bytes);
QStringList Lines(const QByteArray& text);

// The snapshots a recording holds, its "#= " lines without their mark.
QStringList RecordedSnapshots(const QByteArray& recording);
// How many lines of a recording are `command`, with or without arguments.
int CountCommand(const QByteArray& recording, const QString& command);
// Waits until the recording at `path`, written as the game goes, holds
// `count` lines of `command` ("#=" for its snapshots); true once it does.
bool WaitForRecorded(const QString& path, const QString& command, int count, int timeoutMs = Patience);
// The longest a whole game played by a script at full speed may take, on a
// machine whose cores are busy with other work.
inline constexpr int WholeGamePatience = 5 * Patience;

struct Replayed {
    int status = -1;
    QStringList dumps;
    QString errors;
};
// Runs `script` through kavrel-replay with `appDir` as the game's folder.
Replayed Replay(const QByteArray& script, const QString& appDir);

// The whole-game scenario up to the first line that is `stop`: to "dump",
// the first stage cleared; to "button CmdSave", the eight stages played to
// the final panel.
QByteArray WholeGameUpTo(const QString& stop);

// Save at the final panel, by real input: Save, the name given by
// `enterName` in the name window, OK in it and in the table. Fails the test where a step does not
// follow.
void SaveAtTheFinalPanel(Game& game, const std::function<void(Game&)>& enterName);
// The part a person plays once a script run with --record hands the game
// over at the final panel: Save, `name` typed, OK in the name window and in
// the table, then the close box, all by real input; the game must end with
// status 0. Fails the test where a step does not follow.
void SaveAtTheFinalPanelAndQuit(Game& game, const QString& recording, const QString& name);
// The same with the name given by `enterName` (a paste, say) in the name
// window that has the keyboard.
void SaveAtTheFinalPanelAndQuit(Game& game, const QString& recording, const std::function<void(Game&)>& enterName);

}  // namespace e2e
