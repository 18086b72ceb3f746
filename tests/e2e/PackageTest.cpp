#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Fixture.h"
#include "Player.h"
#include "Scripted.h"

namespace e2e {
namespace {

constexpr int RecordSize = 14;
constexpr int Records = 10;

std::runtime_error Failure(const QString& what)
{
    return std::runtime_error(what.toStdString());
}

QString RunTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(Patience) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Failure(QString("%1 %2 failed: %3")
                          .arg(program, args.join(' '), QString::fromLocal8Bit(process.readAllStandardError())));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The newest package scripts/package has made, or empty.
QString BuiltPackage()
{
    const QFileInfoList found = QDir(KAVREL_E2E_PACKAGES).entryInfoList({"kavrel_*.deb"}, QDir::Files, QDir::Time);
    return found.isEmpty() ? QString() : found.first().filePath();
}

// One record of the table: its name as stored and its score.
std::pair<QByteArray, qint32> Record(const QByteArray& table, int index)
{
    const QByteArray record = table.mid(index * RecordSize, RecordSize);
    const auto byte = [&](int i) { return static_cast<quint32>(static_cast<quint8>(record[i])); };
    return {record.left(10), static_cast<qint32>(byte(10) | byte(11) << 8 | byte(12) << 16 | byte(13) << 24)};
}

class PackageTest : public E2eTest {};

// The Debian package as a player gets it: unpacked into a tree nobody may
// write, its game started through /usr/games/kavrel by an ordinary player
// with no data folder yet. A script plays the eight stages as fast as the
// window paints them and hands the game over at the final panel; the player
// saves with real input. The table lands in the player's data folder, byte
// for byte what kavrel-replay writes for the same game, starting from the
// starter table shipped beside the program, which stays as shipped.
TEST_F(PackageTest, AnOrdinaryPlayerSavesAWholeGameOfTheInstalledGameInTheirDataFolder)
{
    const QString package = BuiltPackage();
    if (package.isEmpty())
        GTEST_SKIP() << "no package in " << KAVREL_E2E_PACKAGES << ": bash scripts/package makes it";
    const Player player = Player::Ordinary();

    QTemporaryDir tree(QDir::temp().filePath("kavrel-package-XXXXXX"));
    ASSERT_TRUE(tree.isValid());
    RunTool("dpkg-deb", {"-x", package, tree.path()});
    const QDir root(tree.path());
    const QString game = root.filePath("usr/games/kavrel");
    const QString folder = root.filePath("usr/lib/kavrel");
    EXPECT_EQ(QFileInfo(game).symLinkTarget(), QFileInfo(folder + "/kavrel").canonicalFilePath())
        << "/usr/games/kavrel leads to the program in its folder";
    for (const char* file : {"usr/lib/kavrel/kavrel", "usr/lib/kavrel/Mystery0.wav", "usr/lib/kavrel/Mystery1.wav",
                             "usr/lib/kavrel/score.dat", "usr/share/applications/org.kavrel.Kavrel.desktop",
                             "usr/share/icons/hicolor/32x32/apps/org.kavrel.Kavrel.png",
                             "usr/share/icons/hicolor/256x256/apps/org.kavrel.Kavrel.png",
                             "usr/share/metainfo/org.kavrel.Kavrel.metainfo.xml", "usr/share/man/man6/kavrel.6.gz",
                             "usr/share/doc/kavrel/copyright", "usr/share/doc/kavrel/changelog.gz"})
        EXPECT_TRUE(root.exists(file)) << "missing from the package: /" << file;
    QFile desktopEntry(root.filePath("usr/share/applications/org.kavrel.Kavrel.desktop"));
    ASSERT_TRUE(desktopEntry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(desktopEntry.readAll().contains("\nExec=\"/usr/games/kavrel\"\n")) << "the desktop entry's command";
    const QString depends = RunTool("dpkg-deb", {"--field", package, "Depends"});
    for (const char* needed : {"libqt6gui6", "libqt6widgets6", "libpulse0", "qt6-wayland", "fonts-liberation", "libc6"})
        EXPECT_TRUE(depends.contains(needed)) << "the package depends on " << needed << ": " << depends;

    QFile starterFile(folder + "/score.dat");
    ASSERT_TRUE(starterFile.open(QIODevice::ReadOnly));
    const QByteArray starter = starterFile.readAll();
    starterFile.close();
    ASSERT_EQ(starter.size(), RecordSize * Records);
    RunTool("chmod", {"-R", "a-w", tree.path()});
    QFile::setPermissions(tree.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                           QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);

    QTemporaryDir home(QDir::temp().filePath("kavrel-player-XXXXXX"));
    QTemporaryDir runtime(QDir::temp().filePath("kavrel-runtime-XXXXXX"));
    ASSERT_TRUE(home.isValid() && runtime.isValid());
    player.Own(home.path());
    player.Own(runtime.path());

    // The script and the game's recording of the session, in the home:
    // the player reads the one and writes the other.
    const QByteArray stages = WholeGameUpTo("button CmdSave");
    const QString script = QDir(home.path()).filePath("whole-game.txt");
    const QString recording = QDir(home.path()).filePath("session.txt");
    WriteFile(script, stages);

    Game::Options options;
    const QStringList command = player.Command(game);
    options.program = command.first();
    options.args = command.mid(1) + QStringList{"--play", script, "--speed", "max", "--record", recording};
    options.env.insert("HOME", home.path());
    options.env.insert("XDG_RUNTIME_DIR", runtime.path());
    options.env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    options.env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    // The player's own sound server is not the tests' (theirs is private).
    options.env.insert("PULSE_SERVER", "unix:" + runtime.filePath("pulse/native"));
    Game run(options);
    ASSERT_NO_FATAL_FAILURE(SaveAtTheFinalPanelAndQuit(run, recording, "Player"));

    QFile table(home.filePath(".local/share/kavrel/score.dat"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly)) << "no table in the player's data folder: " << table.fileName();
    const QByteArray saved = table.readAll();
    const auto [name, points] = Record(saved, 0);
    EXPECT_EQ(name, QByteArray("Player    ")) << "the first record's name";
    EXPECT_GT(points, 0) << "the first record's score";

    // The same game and the same save, headless, from the starter table.
    QTemporaryDir headless;
    ASSERT_TRUE(headless.isValid());
    WriteFile(headless.filePath("score.dat"), starter);
    const Replayed replayed = Replay(stages + "button CmdSave\ntype Player\nbutton Command1\nbutton Command1\n",
                                     headless.path());
    ASSERT_EQ(replayed.status, 0) << replayed.errors.toStdString();
    EXPECT_EQ(saved.toHex(' ').toStdString(), ReadFile(headless.filePath("score.dat")).toHex(' ').toStdString())
        << "the player's table and kavrel-replay's for the same game";
    const QStringList snapshots = RecordedSnapshots(ReadFile(recording));
    ASSERT_FALSE(snapshots.isEmpty() || replayed.dumps.isEmpty());
    EXPECT_EQ(snapshots.first(), replayed.dumps.last()) << "the installed game where the script ended";
    starterFile.open(QIODevice::ReadOnly);
    EXPECT_EQ(starterFile.readAll(), starter) << "the shipped starter table was written";
    RunTool("chmod", {"-R", "u+w", tree.path()});
}

}  // namespace
}  // namespace e2e
