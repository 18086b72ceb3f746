/*
 * Runs the game on the shared sway desktop as the player and follows its windows there. The
 * constructor picks the program and can copy it into a player-owned folder. It starts the game
 * with its stderr in a per-run file, then polls sway's tree until a tiled window of the game's pid
 * has a stable, painted menu bar. Window, ClientRect and OtherWindows re-read the tree on each
 * call, keyed by the stored window id and the process id, and the wait helpers poll them. The
 * destructor stops the game and deletes the error file.
 */
#include "WaylandGame.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <stdexcept>
#include <unistd.h>

#include "Desktop.h"
#include "Game.h"
#include "Scene.h"

namespace e2e {

namespace {

std::runtime_error Failure(const QString& what)
{
    return std::runtime_error(what.toStdString());
}

}  // namespace

WaylandGame::WaylandGame(const Options& options) : sway_(Sway::Get())
{
    // An empty options.program falls back to GameProgram().
    QString program = options.program.isEmpty() ? GameProgram() : options.program;
    if (options.ownFolderWith) {
        // The copy goes under Scratch, which the player can reach. Each copied path is handed to
        // the player through the callback, then the folder itself.
        ownFolder_ = std::make_unique<QTemporaryDir>(QDir(sway_.Scratch()).filePath("game-XXXXXX"));
        program = CopyGameInto(*ownFolder_, program, *options.ownFolderWith,
                               [this](const QString& path) { sway_.Owner().Own(path); });
        sway_.Owner().Own(ownFolder_->path());
    }
    // Names the directory of the program actually run, which is the copy when ownFolderWith is
    // set.
    folder_ = QFileInfo(program).absolutePath();

    const QStringList command = sway_.Owner().Command(program) + options.args;
    QProcessEnvironment env = sway_.Environment();
    // Makes libwayland log every client request to stderr, which PointerShown reads afterwards.
    if (options.logProtocol)
        env.insert("WAYLAND_DEBUG", "client");
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(sway_.Scratch());
    process_.setStandardOutputFile(QProcess::nullDevice());
    static int runs = 0;
    // The pid and a counter keep error files apart across test programs and across games in one
    // program.
    errorFile_ = QDir(QDir::tempPath()).filePath(QString("kavrel-wayland-%1-%2.err").arg(getpid()).arg(++runs));
    process_.setStandardErrorFile(errorFile_);
    process_.start(command.first(), command.mid(1));
    if (!process_.waitForStarted(Patience))
        throw Failure("cannot start " + program + ": " + process_.errorString());

    // The window counts as shown once sway shows it and its client area
    // has been painted: the same menu bar height, of a menu bar's size, in
    // two looks in a row (the first frames Qt shows on Wayland may be
    // painted only in part).
    QElapsedTimer clock;
    clock.start();
    int lastHeight = 0;
    while (clock.elapsed() < Patience) {
        if (process_.state() == QProcess::NotRunning)
            throw Failure(QString("%1 ended before showing its window (status %2): %3")
                              .arg(program)
                              .arg(process_.exitCode())
                              .arg(ErrorOutput()));
        for (const Sway::View& view : sway_.Views()) {
            // Only tiled, non-empty views of this pid count; if several match, the last one in
            // tree order wins.
            if (view.pid == process_.processId() && !view.floating && !view.area.isEmpty())
                windowId_ = view.id;
        }
        if (windowId_) {
            const int height = scene::MenuBarHeight(sway_.Grab(Window().area));
            // For example, readings of 24 and then 24 are accepted, while 0, a value of 60 or
            // more, or a changed value keeps polling.
            if (height > 0 && height < 60 && height == lastHeight) {
                menuBarHeight_ = height;
                return;
            }
            lastHeight = height;
        }
        QThread::msleep(50);
    }
    throw Failure(QString("%1 showed no painted window on sway in %2 s").arg(program).arg(Patience / 1000));
}

WaylandGame::~WaylandGame()
{
    Stop(process_);
    QFile::remove(errorFile_);
}

Sway::View WaylandGame::Window() const
{
    for (const Sway::View& view : sway_.Views()) {
        if (view.id == windowId_)
            return view;
    }
    // An unknown or closed window yields a default View with an empty area.
    return {};
}

QRect WaylandGame::ClientRect() const
{
    // The client area starts right below the menu bar, whose height was measured at startup.
    return Window().area.adjusted(0, menuBarHeight_, 0, 0);
}

std::vector<Sway::View> WaylandGame::OtherWindows() const
{
    std::vector<Sway::View> others;
    for (const Sway::View& view : sway_.Views()) {
        // Includes floating views of the same process, which the constructor ignored.
        if (view.id != windowId_ && view.pid == process_.processId())
            others.push_back(view);
    }
    return others;
}

std::optional<Sway::View> WaylandGame::WaitForOtherWindow(const QString& title, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    // The do-while makes at least one look, even with a zero timeout; only a focused, non-empty
    // window with this exact title counts.
    do {
        for (const Sway::View& view : OtherWindows()) {
            if (view.title == title && !view.area.isEmpty() && view.focused)
                return view;
        }
        QThread::msleep(50);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

bool WaylandGame::WaitUntilNoOtherWindow(int timeoutMs) const
{
    return WaitUntil([&] { return OtherWindows().empty(); }, timeoutMs, 50);
}

bool WaylandGame::WaitFor(const std::function<bool(const QImage&)>& seen, QImage& last, int timeoutMs) const
{
    // Each look grabs a fresh picture through Client().
    return scene::WaitForPicture([this] { return Client(); }, seen, last, timeoutMs);
}

std::optional<int> WaylandGame::WaitForExit(int timeoutMs)
{
    // A process that has already ended skips the wait; nullopt means it is still running after
    // timeoutMs, and a crash gives -1.
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs))
        return std::nullopt;
    if (process_.exitStatus() != QProcess::NormalExit)
        return -1;
    return process_.exitCode();
}

QString WaylandGame::ErrorOutput() const
{
    QFile errors(errorFile_);
    // A file that cannot be opened yields an empty string.
    errors.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(errors.readAll()).trimmed();
}

// Only meaningful with logProtocol. It gives nullopt when the log is missing or has no set_cursor
// request, and only the last set_cursor request decides the result.
std::optional<bool> WaylandGame::PointerShown() const
{
    QFile errors(errorFile_);
    if (!errors.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Requests the client sends are logged as " -> wl_pointer@N.set_cursor(serial, surface, x, y)".
    QByteArray last;
    while (!errors.atEnd()) {
        const QByteArray line = errors.readLine();
        if (line.contains("-> wl_pointer@") && line.contains(".set_cursor("))
            last = line;
    }
    if (last.isEmpty())
        return std::nullopt;
    // libwayland logs a null surface argument as nil, and a null surface means the cursor was
    // hidden.
    return !last.contains(", nil,");
}

}  // namespace e2e
