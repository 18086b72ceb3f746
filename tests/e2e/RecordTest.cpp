// Recording and playback in the real window: what the game writes with
// --record, run through kavrel-replay, reaches exactly the snapshot the real
// game wrote and leaves the same score file, with both cores kept busy by
// other work; and a replay scenario played in the window with --play
// reaches what kavrel-replay prints for it.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <fcntl.h>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "Fixture.h"
#include "LauncherPlace.h"
#include "Scripted.h"
#include "script/ScriptReader.h"

namespace e2e {
namespace {

using namespace scene;

// Two busy loops, one for each core, so that the game's real timers fire
// late; each ended by its own id.
class CpuHog {
public:
    CpuHog()
    {
        for (auto& loop : loops_) {
            loop = std::make_unique<QProcess>();
            loop->start("sh", {"-c", "while :; do :; done"});
            loop->waitForStarted(Patience);
        }
    }
    ~CpuHog()
    {
        for (auto& loop : loops_)
            Stop(*loop, 1000);
    }
    CpuHog(const CpuHog&) = delete;
    CpuHog& operator=(const CpuHog&) = delete;

private:
    std::unique_ptr<QProcess> loops_[2];
};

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
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.first(), replay::RecordingHeader.data());
    ASSERT_EQ(lines.last(), replay::RecordingEnd.data()) << "the recording is closed";
    ASSERT_EQ(lines[lines.size() - 2], "close") << "the program's end is the recording's last input";
    QTemporaryDir root;
    const QString appDir = AppFolder(root, "replayed", {{"score.dat", startTable}});
    const Replayed replayed = Replay(recording, appDir);
    ASSERT_EQ(replayed.status, 0) << replayed.errors.toStdString();
    ASSERT_EQ(replayed.dumps.size(), recorded.size());
    for (int i = 0; i < recorded.size(); ++i)
        EXPECT_EQ(replayed.dumps[i], recorded[i]) << "snapshot " << i + 1;
    EXPECT_EQ(ReadFile(QDir(appDir).filePath("score.dat")), endTable) << "the replayed game's table";
}

// The notice that the recording stopped: over the game window, and put away
// with its OK button.
void ExpectRecordingStoppedNotice(Game& game)
{
    const std::optional<XWindow> notice = game.WaitForWindowTitled("Recording stopped");
    ASSERT_TRUE(notice) << "no notice that the recording stopped";
    EXPECT_EQ(game.X().TransientFor(*notice), game.Window()) << "the notice stands over the game window";
    SaveScreenshot(game.X().Grab(game.X().Geometry(*notice)), "recording-stopped.png");
    game.Desk().Xdo({"windowactivate", "--sync", QString::number(*notice)});
    ASSERT_TRUE(game.WaitForKeyboard(*notice)) << "the notice never got the keyboard";
    game.Key("Return");
    ASSERT_TRUE(game.WaitUntilNoOtherWindow()) << "the notice stayed after its OK";
}

// The game playing the whole-game scenario to its final panel at full
// speed, recorded into `recordingPath`, from a folder of its own.
Game::Options PlayedToTheFinalPanel(const QTemporaryDir& scratch, const QString& recordingPath)
{
    const QString scriptPath = scratch.filePath("stages.txt");
    WriteFile(scriptPath, WholeGameUpTo("button CmdSave"));
    Game::Options options;
    options.args = {"--play", scriptPath, "--speed", "max", "--record", recordingPath};
    options.ownFolderWith = QStringList{"score.dat"};
    return options;
}

// Puts `text` on the desktop's clipboard, served by xclip while it lives.
class Clipboard {
public:
    Clipboard(const Desktop& desktop, const QByteArray& text)
    {
        xclip_.setProcessEnvironment(desktop.Environment());
        xclip_.start("xclip", {"-quiet", "-selection", "clipboard"});
        xclip_.waitForStarted(Patience);
        xclip_.write(text);
        xclip_.closeWriteChannel();
        // xclip says so on its standard error once it owns the clipboard.
        QByteArray said;
        while (xclip_.state() == QProcess::Running && !said.contains("Waiting")) {
            xclip_.waitForReadyRead(1000);
            said += xclip_.readAllStandardError();
        }
    }
    ~Clipboard() { Stop(xclip_, 1000); }
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

private:
    QProcess xclip_;
};

class RecordTest : public E2eTest {};

// Keys, the mouse mode through the menu, the pointer, clicks, a resize, a
// maximised window, How to Play and About, then the close box: all taken by
// the real window while both cores are busy, and all replayed the same.
TEST_F(RecordTest, ARealSessionRecordedUnderLoadReplaysToItsOwnSnapshot)
{
    CpuHog hog;
    QTemporaryDir scratch;
    const QString recordingPath = scratch.filePath("session.txt");
    Game::Options options;
    options.args = {"--record", recordingPath};
    options.ownFolderWith = QStringList{"score.dat"};
    Game game(options);
    const QByteArray startTable = ReadFile(QDir(game.Folder()).filePath("score.dat"));

    // Each input waits for the one before it to be in the recording.
    const auto recorded = [&](const QString& command, int count) {
        return WaitForRecorded(recordingPath, command, count);
    };
    const auto count = [&](const QString& command) { return CountCommand(ReadFile(recordingPath), command); };
    game.Activate();
    game.Key("Left Left Right");
    game.Key("Return");
    ASSERT_TRUE(recorded("keypress 13", 1)) << "Enter is not in the recording";
    game.ChooseFromMenu(30, 0);
    ASSERT_TRUE(recorded("menu mnuMouse", 1)) << "Control > Use Mouse is not in the recording";
    for (int x : {100, 300, 500})
        game.MoveTo(game.ToScreen(QPoint(x, 300)));
    game.ClickAt(game.ToScreen(QPoint(320, 300)));
    ASSERT_TRUE(recorded("click", 1)) << "the first click is not in the recording";
    game.ClickAt(game.ToScreen(QPoint(200, 250)));
    ASSERT_TRUE(recorded("click", 2)) << "the second click is not in the recording";
    int resizes = count("resize");
    game.Desk().Xdo({"windowsize", QString::number(game.Window()), "760", "520"});
    ASSERT_TRUE(recorded("resize", ++resizes)) << "the resize is not in the recording";
    // A double click on the title bar maximises the window.
    resizes = count("resize");
    const QRect outer = game.OuterRect();
    game.Desk().Xdo({"mousemove", QString::number(outer.center().x()),
                     QString::number(outer.top() + game.FrameExtents().top() / 2), "click", "--repeat", "2", "--delay",
                     "80", "1"});
    ASSERT_TRUE(recorded("resize", resizes + 1)) << "the maximised window is not in the recording";
    game.Activate();
    game.Key("F1");
    ASSERT_TRUE(game.WaitForOtherWindow()) << "no How to Play box";
    game.Key("Return");
    ASSERT_TRUE(game.WaitUntilNoOtherWindow());
    game.ChooseFromMenu(80, 1);
    ASSERT_TRUE(game.WaitForOtherWindow()) << "no About box";
    game.Key("Return");
    ASSERT_TRUE(game.WaitUntilNoOtherWindow());
    const int moves = count("mousemove");
    game.MoveTo(game.ToScreen(QPoint(400, 300)));
    ASSERT_TRUE(recorded("mousemove", moves + 1)) << "the last move is not in the recording";
    game.ClickCloseBox();
    ASSERT_EQ(game.WaitForExit(Patience), 0) << game.ErrorOutput().toStdString();

    const QByteArray recording = ReadFile(recordingPath);
    // What the session did is in the recording, once each at least.
    for (const char* command : {"frame", "keydown 37", "keydown 39", "keypress 13", "menu mnuMouse", "mousemove",
                                "click", "resize", "menu mnuHowToPlay", "menu mnuABT", "advance"})
        EXPECT_GE(CountCommand(recording, command), 1) << command << " is missing from\n" << recording.toStdString();
    EXPECT_GE(CountCommand(recording, "resize"), 3) << "the resize and the maximised window";
    EXPECT_TRUE(Lines(recording)[1].startsWith("frame ")) << "the first command is the frame at the start";
    ExpectReplaysExactly(recording, startTable, ReadFile(QDir(game.Folder()).filePath("score.dat")), 1);
}

// A whole game played by a script at full speed, then saved by the player
// under load: Save, a typed name, OK in both windows, the close box. The new
// recording holds the state where the script ended and where the player
// ended; both replay exactly, and so does the table the save changed.
TEST_F(RecordTest, AWholeGameSavedByThePlayerUnderLoadReplaysWithTheSameTable)
{
    CpuHog hog;
    QTemporaryDir scratch;
    const QString recordingPath = scratch.filePath("game.txt");
    Game game(PlayedToTheFinalPanel(scratch, recordingPath));
    const QByteArray startTable = ReadFile(QDir(game.Folder()).filePath("score.dat"));

    ASSERT_NO_FATAL_FAILURE(SaveAtTheFinalPanelAndQuit(game, recordingPath, "Recorder"));

    const QByteArray recording = ReadFile(recordingPath);
    const QByteArray endTable = ReadFile(QDir(game.Folder()).filePath("score.dat"));
    EXPECT_NE(endTable, startTable) << "the save changed nothing";
    for (const char* command : {"button CmdSave", "type Recorder", "button Command1"})
        EXPECT_GE(CountCommand(recording, command), 1) << command << " is missing from\n" << recording.toStdString();
    EXPECT_EQ(CountCommand(recording, "button Command1"), 2) << "OK of the name window and of the table";
    ExpectReplaysExactly(recording, startTable, endTable, 2);
}

// While a script plays, the player's keys, clicks, menus and window size do
// not reach the game; the close box still ends it, with the snapshot of that
// moment, and the recording replays to it.
TEST_F(RecordTest, WhileAScriptPlaysOnlyThePlayersCloseBoxReachesTheGame)
{
    QTemporaryDir scratch;
    const QString scriptPath = scratch.filePath("minute.txt");
    WriteFile(scriptPath, "advance 60000\n");
    const QString recordingPath = scratch.filePath("watched.txt");
    Game::Options options;
    options.args = {"--play", scriptPath, "--record", recordingPath};
    options.ownFolderWith = QStringList{"score.dat"};
    Game game(options);
    const QByteArray startTable = ReadFile(QDir(game.Folder()).filePath("score.dat"));

    game.Activate();
    game.Key("Right Right Return");
    game.ClickAt(game.ToScreen(QPoint(300, 300)));
    game.ChooseFromMenu(30, 0);
    game.Desk().Xdo({"windowsize", QString::number(game.Window()), "760", "520"});
    // The game takes the X server's events in order: once the new size is
    // known, everything before it has reached the game, or been kept from it.
    QImage client;
    ASSERT_TRUE(
        game.WaitFor([&](const QImage&) { return game.WindowRect().size() == QSize(760, 520); }, client, Patience))
        << "the window manager did not resize the window";
    game.ClickCloseBox();
    ASSERT_EQ(game.WaitForExit(Patience), 0) << game.ErrorOutput().toStdString();

    const QByteArray recording = ReadFile(recordingPath);
    const QStringList lines = Lines(recording);
    ASSERT_EQ(lines.size(), 8) << recording.toStdString();
    EXPECT_EQ(lines[1], "frame 120 765") << "a script without a first frame starts with the headless one";
    EXPECT_EQ(lines[2], "resize 9510 6180");
    EXPECT_TRUE(lines[3].startsWith("advance ")) << lines[3];
    EXPECT_EQ(lines[4], "dump");
    ExpectReplaysExactly(recording, startTable, startTable, 1);
}

// A recording into a full device fails at its first line: the player is
// told once, in a notice over the game window, the game plays on as before
// (the arrows step the launcher), and the program ends with status 1 and one
// line of reason.
TEST_F(RecordTest, ARecordingThatFailsIsToldOnceAndTheGamePlaysOn)
{
    Game::Options options;
    options.args = {"--record", "/dev/full"};
    options.ownFolderWith = QStringList{"score.dat", "Mystery0.wav", "Mystery1.wav"};
    Game game(options);
    ExpectRecordingStoppedNotice(game);
    game.Activate();
    ASSERT_TRUE(LauncherAt(game, Pixels(LauncherStartLeft))) << "at the start";
    game.Key("Left Left");
    EXPECT_TRUE(LauncherAt(game, Pixels(LauncherStartLeft - 2 * LauncherStep))) << "two steps left";
    EXPECT_TRUE(game.OtherWindows().empty()) << "told once only";
    game.ClickCloseBox();
    EXPECT_EQ(game.WaitForExit(Patience), 1);
    EXPECT_EQ(game.ErrorOutput(), "kavrel: /dev/full: cannot write the recording: No space left on device");
}

// A recording into a pipe whose reader has gone: the game is not ended by
// the signal, the player is told, and the save made after it is made; the
// program ends with status 1 and the reason.
TEST_F(RecordTest, ARecordingWhoseReaderHasGoneLetsTheGameSave)
{
    QTemporaryDir scratch;
    const QString scriptPath = scratch.filePath("stages.txt");
    WriteFile(scriptPath, WholeGameUpTo("button CmdSave"));
    const QString pipe = scratch.filePath("recording");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A reader that has not read yet lets the game open the pipe.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Game::Options options;
    options.args = {"--play", scriptPath, "--speed", "max", "--record", pipe};
    options.ownFolderWith = QStringList{"score.dat", "Mystery0.wav", "Mystery1.wav"};
    Game game(options);

    QImage client;
    ASSERT_TRUE(game.WaitFor([](const QImage& image) { return Panel(image).has_value(); }, client, WholeGamePatience))
        << "the script did not reach the final panel";
    ::close(reader);
    game.Activate();
    game.Key("Right");
    ExpectRecordingStoppedNotice(game);
    ASSERT_NO_FATAL_FAILURE(SaveAtTheFinalPanel(game, [](Game& player) { player.Type("Piper"); }));
    game.Activate();
    game.ClickCloseBox();
    EXPECT_EQ(game.WaitForExit(Patience), 1);
    EXPECT_EQ(game.ErrorOutput(), "kavrel: " + pipe + ": cannot write the recording: Broken pipe");
    EXPECT_TRUE(ReadFile(QDir(game.Folder()).filePath("score.dat")).contains("Piper")) << "the save was lost";
}

// Every replay scenario played in the real window as fast as it goes, and
// recorded: the new recording's snapshot at the script's end is what
// kavrel-replay prints there, and the table ends the same. A script with a
// line that cannot be read is refused before any window shows, with the
// reason kavrel-replay gives; one that ends the program in a run-time error
// leaves no snapshot.
TEST_F(RecordTest, EveryReplayScenarioPlayedInTheWindowEndsWhereKavrelReplayEnds)
{
    const QDir scenarios(KAVREL_E2E_SCENARIOS);
    for (const QString& name : QString(KAVREL_E2E_SCENARIO_NAMES).split(',')) {
        SCOPED_TRACE(name.toStdString());
        const QString scriptPath = scenarios.filePath(name + ".txt");
        const QByteArray script = ReadFile(scriptPath);
        const QString appSource = scenarios.filePath(name + ".app");
        std::map<QString, QByteArray> files;
        for (const QString& file : QDir(appSource).entryList(QDir::Files))
            files[file] = ReadFile(QDir(appSource).filePath(file));

        QTemporaryDir root;
        const QString gameFolder = AppFolder(root, "game", files);
        ASSERT_TRUE(QFile::copy(GameProgram(), QDir(gameFolder).filePath("kavrel")));
        const QString recordingPath = root.filePath("recording.txt");
        QProcess run;
        run.setProcessEnvironment(Desktop::Get().Environment());
        run.start(QDir(gameFolder).filePath("kavrel"),
                  {"--play", scriptPath, "--speed", "max", "--record", recordingPath});
        ASSERT_TRUE(run.waitForStarted(Patience));
        QElapsedTimer clock;
        clock.start();
        while (!run.waitForFinished(20) && RecordedSnapshots(ReadFile(recordingPath)).isEmpty() &&
               clock.elapsed() < WholeGamePatience) {
        }
        const bool ended = run.state() == QProcess::NotRunning;
        Stop(run);
        const QByteArray recording = ReadFile(recordingPath);

        // A line that cannot be read refuses the whole script, wherever it is.
        std::string unreadable;
        try {
            std::istringstream in(script.toStdString());
            replay::ReadScript(in);
        } catch (const replay::ScriptError& error) {
            unreadable = error.what();
        }
        if (!unreadable.empty()) {
            EXPECT_TRUE(ended);
            EXPECT_EQ(run.exitCode(), 2);
            EXPECT_EQ(QString::fromUtf8(run.readAllStandardError()).toStdString(),
                      "kavrel: " + scriptPath.toStdString() + ": " + unreadable + "\n");
            EXPECT_TRUE(recording.isEmpty()) << "a refused script recorded " << recording.toStdString();
            continue;
        }
        const Replayed replayed = Replay(script + "\ndump\n", AppFolder(root, "replayed", files));
        ASSERT_EQ(replayed.status, 0) << replayed.errors.toStdString();
        const QStringList recorded = RecordedSnapshots(recording);
        if (ended) {
            // The program ended inside the script, in a run-time error: no
            // snapshot on either side.
            EXPECT_TRUE(recorded.isEmpty()) << recording.toStdString();
            EXPECT_TRUE(replayed.dumps.isEmpty()) << "kavrel-replay went on";
            continue;
        }
        ASSERT_EQ(recorded.size(), 1) << recording.toStdString();
        ASSERT_FALSE(replayed.dumps.isEmpty());
        EXPECT_EQ(recorded.first(), replayed.dumps.last());
        const QString expectedTable = scenarios.filePath(name + ".expected-score.dat");
        if (QFile::exists(expectedTable)) {
            EXPECT_EQ(ReadFile(QDir(gameFolder).filePath("score.dat")), ReadFile(expectedTable)) << "the table";
        }
    }
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// Names pasted into the real name window: a one-line box keeps what stands
// before the first line break and no other control character, then ten
// characters (code points). The recording's `type` line holds exactly the
// box's text, so pasted lines cannot become commands, and the recording
// replays to the real game's snapshot and table.
TEST_F(RecordTest, ANamePastedIntoTheRealWindowIsRecordedAsTheBoxHoldsIt)
{
    if (QStandardPaths::findExecutable("xclip").isEmpty())
        GTEST_SKIP() << "no xclip";
    struct Case {
        const char* what;
        QByteArray pasted;
        QString line;
    };
    const QByteArray smile = "\xF0\x9F\x98\x80";
    const Case cases[] = {
        {"lines that read as commands", "Ann\nclose\nX", "type Ann"},
        {"a CR at the end, tabs and other controls", QByteArray("B\to\x01") + "b\x7f\r", "type Bob"},
        {"eleven characters outside 16 bits", smile.repeated(11), QString::fromUtf8("type " + smile.repeated(10))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        const QString recordingPath = scratch.filePath("game.txt");
        Game game(PlayedToTheFinalPanel(scratch, recordingPath));
        const QByteArray startTable = ReadFile(QDir(game.Folder()).filePath("score.dat"));
        {
            Clipboard clipboard(game.Desk(), c.pasted);
            ASSERT_NO_FATAL_FAILURE(
                SaveAtTheFinalPanelAndQuit(game, recordingPath, [](Game& player) { player.Key("ctrl+v"); }));
        }

        const QByteArray recording = ReadFile(recordingPath);
        QStringList typed;
        for (const QString& line : Lines(recording)) {
            if (line.startsWith("type"))
                typed << line;
        }
        EXPECT_EQ(typed, QStringList{c.line}) << recording.toStdString();
        EXPECT_EQ(CountCommand(recording, "close"), 1) << "a pasted line became a command";
        ExpectReplaysExactly(recording, startTable, ReadFile(QDir(game.Folder()).filePath("score.dat")), 2);
    }
}

}  // namespace
}  // namespace e2e
