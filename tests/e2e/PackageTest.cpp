#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <cmath>

#include "Fixture.h"
#include "Player.h"

namespace e2e {
namespace {

using namespace scene;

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
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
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

// Target speed by stage, twips per 10 ms frame step.
constexpr double TargetSteps[] = {20, 30, 45, 68, 102, 153, 230, 345};

bool OneTarget(const Blob& blob)
{
    return blob.bounds.width() >= 28 && blob.bounds.width() <= 46 && blob.bounds.height() >= 28 &&
           blob.bounds.height() <= 40;
}

// Waits, for at most three seconds, until a target is on course to meet a
// shot fired now from the launcher at rest: from two looks a moment apart,
// each lone target's direction, and where it will be when the shot, 10
// pixels a step from the launcher's top, reaches its rows. In the faster
// stages a hit is worth many misses, and any moment will do.
void WaitForAShot(Game& game, int stage)
{
    if (stage > 4)
        return;
    const double pixelsPerMs = TargetSteps[stage - 1] / 15.0 / 10.0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        const QImage first = game.Client();
        const qint64 firstAt = clock.elapsed();
        QThread::msleep(40);
        const QImage second = game.Client();
        const qint64 secondAt = clock.elapsed();
        const auto launcher = Launcher(second);
        if (!launcher || Panel(second))
            return;
        // The shot's left edge stands 82.5 twips right of the launcher's
        // middle; it hits a target whose middle is about 3 pixels right of
        // that.
        const double aim = launcher->center().x() + 5.5 + 3.3;
        const auto before = TargetBlobs(first);
        for (const Blob& now : TargetBlobs(second)) {
            if (!OneTarget(now))
                continue;
            const Blob* from = nullptr;
            int candidates = 0;
            for (const Blob& earlier : before) {
                const int dx = now.Centre().x() - earlier.Centre().x();
                if (OneTarget(earlier) && std::abs(earlier.bounds.top() - now.bounds.top()) <= 5 &&
                    std::abs(dx) <= pixelsPerMs * double(secondAt - firstAt) + 6) {
                    from = &earlier;
                    ++candidates;
                }
            }
            const int dx = from ? now.Centre().x() - from->Centre().x() : 0;
            if (candidates != 1 || dx == 0)
                continue;
            const int steps = static_cast<int>(std::ceil((launcher->top() - (now.bounds.top() + 33)) / 10.0)) + 1;
            const double flightMs = steps * 10.0 + 20.0 + double(clock.elapsed() - secondAt);
            const double there = now.Centre().x() + (dx > 0 ? 1 : -1) * pixelsPerMs * flightMs;
            if (std::abs(there - aim) <= 10)
                return;
        }
    }
}

// Plays in keyboard mode from the launcher's start, firing with Enter
// whenever "Ready" shows and a target is on course (every target crosses
// the launcher's column sooner or later). Counts the stage panels until the
// eighth, the final one, shows; returns it.
std::optional<QRect> PlayEightStages(Game& game, int& panelsSeen)
{
    game.Activate();
    QElapsedTimer clock;
    clock.start();
    QImage client = game.Client();
    while (clock.elapsed() < 600000) {
        if (const auto panel = Panel(client)) {
            if (++panelsSeen == 8)
                return panel;
            // The pause between stages: five seconds, then the targets.
            if (!game.WaitFor([](const QImage& image) { return !Panel(image); }, client, 10000))
                return std::nullopt;
            continue;
        }
        if (ShowsReady(client)) {
            WaitForAShot(game, panelsSeen + 1);
            game.Key("Return");
            game.WaitFor([](const QImage& image) { return ShowsBusy(image) || Panel(image); }, client, 1000);
        }
        game.WaitFor([](const QImage& image) { return ShowsReady(image) || Panel(image); }, client, 3000);
        // The panel may need a frame to draw in full.
        if (!Panel(client))
            client = game.Client();
    }
    return std::nullopt;
}

class PackageTest : public E2eTest {};

// The Debian package as a player gets it: unpacked into a tree nobody may
// write, its game started through /usr/games/kavrel by an ordinary player
// with no data folder yet, played through eight stages and saved. The score
// lands in the player's data folder, starting from the starter table
// shipped beside the program, which stays as shipped.
TEST_F(PackageTest, AnOrdinaryPlayerPlaysTheInstalledGameToTheEndAndSavesInTheirDataFolder)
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

    Game::Options options;
    const QStringList command = player.Command(game);
    options.program = command.first();
    options.args = command.mid(1);
    options.env.insert("HOME", home.path());
    options.env.insert("XDG_RUNTIME_DIR", runtime.path());
    options.env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    options.env.insert("XDG_CACHE_HOME", home.filePath(".cache"));
    // The player's own sound server is not the tests' (theirs is private).
    options.env.insert("PULSE_SERVER", "unix:" + runtime.filePath("pulse/native"));
    auto run = std::make_unique<Game>(options);
    int panels = 0;
    const auto finalPanel = PlayEightStages(*run, panels);
    ASSERT_TRUE(finalPanel) << "the final panel did not show in ten minutes of play; stage panels seen: " << panels;

    run->ClickAt(run->ToScreen(finalPanel->topLeft() + QPoint(16 + 40, 144 + 12)));
    const auto nameWindow = run->WaitForOtherWindow();
    ASSERT_TRUE(nameWindow) << "no name window after Save";
    run->Type("Player");
    run->Key("alt+o");
    std::optional<XWindow> scoresWindow;
    QElapsedTimer clock;
    clock.start();
    while (!scoresWindow && clock.elapsed() < 5000) {
        for (XWindow window : run->OtherWindows()) {
            if (run->X().Title(window) == "               High Scores" && run->X().FrameExtents(window))
                scoresWindow = window;
        }
        QThread::msleep(20);
    }
    QStringList titles;
    for (XWindow window : run->OtherWindows())
        titles << run->X().Title(window);
    ASSERT_TRUE(scoresWindow) << "no high-score window after the name's OK; the game shows: " << titles.join(", ");
    QThread::msleep(300);
    SaveScreenshot(run->X().Grab(run->X().Geometry(*scoresWindow).marginsAdded(*run->X().FrameExtents(*scoresWindow))),
                   "package-high-scores.png");
    run.reset();

    QFile table(home.filePath(".local/share/kavrel/score.dat"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly)) << "no table in the player's data folder: " << table.fileName();
    const QByteArray saved = table.readAll();
    ASSERT_EQ(saved.size(), RecordSize * Records) << "the player's table";
    const auto [name, points] = Record(saved, 0);
    EXPECT_EQ(name, QByteArray("Player    ")) << "the first record's name";
    EXPECT_GT(points, 0) << "the first record's score";
    // The rest is the starter table, moved down one place.
    EXPECT_EQ(saved.mid(RecordSize), starter.left(RecordSize * (Records - 1)))
        << "the records below the new one are the starter table's";
    starterFile.open(QIODevice::ReadOnly);
    EXPECT_EQ(starterFile.readAll(), starter) << "the shipped starter table was written";
    RunTool("chmod", {"-R", "u+w", tree.path()});
}

}  // namespace
}  // namespace e2e
