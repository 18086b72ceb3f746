/*
 * Starts one game process on the test desktop, optionally from a fresh temporary folder holding a
 * copy of the program and chosen resource files, and then watches it through the X server. The
 * constructor merges the desktop's environment with the caller's, discards standard output and
 * sends standard error to a numbered file in the scratch folder. It then polls until it finds a
 * framed, viewable, non-transient window of that process whose menu bar can be measured. All later
 * geometry is built from that window and the measured menu bar height. Input goes through the
 * desktop's xdotool calls, and the waits poll every 20 ms until they succeed or time out.
 */
#include "Game.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <algorithm>
#include <stdexcept>

#include "Scene.h"

namespace e2e {

namespace {

// Every setup error here is thrown as this exception, with the QString message turned into a
// standard string.
std::runtime_error Failure(const QString& what)
{
    return std::runtime_error(what.toStdString());
}

// Masks off the alpha byte, so a pixel counts as black when its red, green and blue are all zero,
// whatever its alpha.
bool IsBlack(QRgb pixel)
{
    return (pixel & 0xFFFFFFu) == 0;
}

}  // namespace

// Each of these four paths is a macro the build defines; nothing is resolved at run time.
QString GameProgram()
{
    return KAVREL_E2E_GAME;
}

QString StagedProgram()
{
    return KAVREL_E2E_STAGED;
}

QString ReplayProgram()
{
    return KAVREL_E2E_REPLAY;
}

QString ResourcesDir()
{
    return KAVREL_E2E_RESOURCES;
}

// QFile::copy refuses to overwrite, so a name already in the folder throws; the first failure
// throws and leaves earlier copies in place.
QString CopyGameInto(const QTemporaryDir& folder, const QString& program, const QStringList& files,
                     const std::function<void(const QString& path)>& prepare)
{
    const QString copy = folder.filePath(QFileInfo(program).fileName());
    if (!QFile::copy(program, copy))
        throw Failure("cannot copy " + program + " to " + copy);
    for (const QString& file : files) {
        if (!QFile::copy(QDir(ResourcesDir()).filePath(file), folder.filePath(file)))
            throw Failure("cannot copy " + file + " beside the game");
        prepare(folder.filePath(file));
    }
    return copy;
}

void SaveScreenshot(const QImage& image, const QString& name)
{
    QDir().mkpath(KAVREL_E2E_SCREENSHOTS);
    image.save(QDir(KAVREL_E2E_SCREENSHOTS).filePath(name));
    if (!qEnvironmentVariableIsEmpty("KAVREL_DOCS_SCREENSHOTS"))
        image.save(QDir(KAVREL_E2E_DOCS).filePath(name));
}

Game::Game(const Options& options) : desktop_(Desktop::Get()), x_(desktop_.DisplayName())
{
    QString program = options.program.isEmpty() ? GameProgram() : options.program;
    if (options.ownFolderWith) {
        // Kept as a member so the folder and copy outlive the process; the destructor's Stop runs
        // before members, so the folder is removed only afterwards.
        ownFolder_ = std::make_unique<QTemporaryDir>(QDir(desktop_.Scratch()).filePath("game-XXXXXX"));
        program = CopyGameInto(*ownFolder_, program, *options.ownFolderWith, [](const QString& path) {
            // Each copied resource becomes readable and writable by its owner only.
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });
    }
    // The folder of the program actually run, which is the temporary folder when a copy was made.
    folder_ = QFileInfo(program).absolutePath();

    QProcessEnvironment env = desktop_.Environment();
    // Caller's entries are inserted last, so they override the desktop's values of the same name.
    for (const QString& name : options.env.keys())
        env.insert(name, options.env.value(name));
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(desktop_.Scratch());
    process_.setStandardOutputFile(QProcess::nullDevice());
    // Static across every Game in the test program, so runs write game-1.err, game-2.err and so
    // on, and never share a file.
    static int runs = 0;
    errorFile_ = QDir(desktop_.Scratch()).filePath(QString("game-%1.err").arg(++runs));
    process_.setStandardErrorFile(errorFile_);
    process_.start(program, options.args);
    if (!process_.waitForStarted(5000))
        throw Failure("cannot start " + program + ": " + process_.errorString());

    // The window counts as shown once the manager has framed it and its
    // client area has been painted.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < Patience) {
        // A program that exits early fails at once, with its exit code and its standard error in
        // the message.
        if (!Running())
            throw Failure(QString("%1 ended before showing its window (status %2): %3")
                              .arg(program)
                              .arg(process_.exitCode())
                              .arg(ErrorOutput()));
        // Every pass rescans, and the last matching window in the manager's list wins.
        for (XWindow window : x_.ManagedWindows()) {
            if (x_.Pid(window) == process_.processId() && !x_.TransientFor(window) && x_.Viewable(window) &&
                x_.FrameExtents(window))
                window_ = window;
        }
        if (window_) {
            // A zero height means the bar is not painted yet, so the loop keeps polling.
            menuBarHeight_ = scene::MenuBarHeight(x_.Grab(WindowRect()));
            if (menuBarHeight_)
                return;
        }
        QThread::msleep(20);
    }
    throw Failure(QString("%1 showed no framed, painted window in %2 s").arg(program).arg(Patience / 1000));
}

Game::~Game()
{
    Stop(process_);
}

QMargins Game::FrameExtents()
{
    // Without frame extents, for example at full screen, the margins are empty and OuterRect
    // equals WindowRect.
    return x_.FrameExtents(window_).value_or(QMargins());
}

QRect Game::OuterRect()
{
    return WindowRect().marginsAdded(FrameExtents());
}

QRect Game::ClientRect()
{
    // Example: a window of 800x600+10+30 with a 24-pixel menu bar gives a client of 800x576+10+54.
    return WindowRect().adjusted(0, menuBarHeight_, 0, 0);
}

std::vector<XWindow> Game::OtherWindows()
{
    std::vector<XWindow> others;
    // Unlike the constructor, this also counts transient and unframed windows, so dialogs appear
    // here before the manager frames them.
    for (XWindow window : x_.ManagedWindows()) {
        if (window != window_ && x_.Pid(window) == process_.processId() && x_.Viewable(window))
            others.push_back(window);
    }
    return others;
}

std::optional<XWindow> Game::WaitForOtherWindow(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The loop body runs before the time check, so a zero timeout still looks once.
    do {
        const auto others = OtherWindows();
        // Only the last other window is returned, and only after the manager has framed it.
        if (!others.empty() && x_.FrameExtents(others.back()))
            return others.back();
        QThread::msleep(20);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

std::optional<XWindow> Game::WaitForWindowTitled(const QString& title, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    do {
        for (XWindow window : OtherWindows()) {
            if (x_.Title(window) == title && x_.FrameExtents(window))
                return window;
        }
        QThread::msleep(20);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

bool Game::WaitForKeyboard(XWindow window, int timeoutMs)
{
    return WaitUntil([&] { return x_.ActiveWindow() == window; }, timeoutMs);
}

bool Game::WaitUntilNoOtherWindow(int timeoutMs)
{
    return WaitUntil([&] { return OtherWindows().empty(); }, timeoutMs);
}

void Game::Key(const QString& keys)
{
    // Space-separated keys become separate arguments, sent 30 ms apart; "alt+c m" presses alt+c,
    // then m.
    desktop_.Xdo(QStringList{"key", "--delay", "30"} + keys.split(' '));
}

void Game::Type(const QString& text)
{
    desktop_.Xdo({"type", "--delay", "40", text});
}

// The server takes the test extension's events in order, so a click
// follows its move; xdotool's --sync would wait for ever on a pointer that
// is already there.
void Game::MoveTo(QPoint screen)
{
    desktop_.Xdo({"mousemove", QString::number(screen.x()), QString::number(screen.y())});
}

void Game::ClickAt(QPoint screen)
{
    // Move and click travel in one xdotool call, so the button-1 click lands at the new point.
    desktop_.Xdo({"mousemove", QString::number(screen.x()), QString::number(screen.y()), "click", "1"});
}

void Game::ChooseFromMenu(int titleX, int row)
{
    const QRect window = WindowRect();
    // Example: titleX 40, bar 24, row 2 gives the item at (60, 79) from the window's top-left;
    // rows are 22 pixels apart.
    const QPoint item = window.topLeft() + QPoint(titleX + 20, menuBarHeight_ + 11 + row * 22);
    // A point of the open menu over a black part of the client area, clear
    // of the labels' text.
    const QPoint probe = window.topLeft() + QPoint(titleX + 50, menuBarHeight_ + 11);
    auto black = [&] { return IsBlack(x_.Grab(QRect(probe, QSize(1, 1))).pixel(0, 0)); };
    // Opens the menu by clicking its title halfway down the menu bar.
    ClickAt(window.topLeft() + QPoint(titleX, menuBarHeight_ / 2));
    QElapsedTimer clock;
    clock.start();
    // Waits up to 3 s for the probe to leave black, meaning the menu has opened; the item is
    // clicked even if it never does.
    while (black() && clock.elapsed() < 3000)
        QThread::msleep(20);
    ClickAt(item);
    // Uses the same clock, so the wait for the menu to close ends 6 s after opening began; nothing
    // reports a timeout.
    while (!black() && clock.elapsed() < 6000)
        QThread::msleep(20);
}

void Game::ClickCloseBox()
{
    const QRect outer = OuterRect();
    // Clicks 10 pixels in from the frame's right edge, halfway down the top frame.
    ClickAt(QPoint(outer.right() - 10, outer.top() + FrameExtents().top() / 2));
}

void Game::Activate()
{
    // The --sync flag makes xdotool return only once the window is active.
    desktop_.Xdo({"windowactivate", "--sync", QString::number(window_)});
}

bool Game::WaitFor(const std::function<bool(const QImage&)>& seen, QImage& last, int timeoutMs)
{
    // Each poll grabs a fresh Client() picture, so it follows the current geometry.
    return scene::WaitForPicture([this] { return Client(); }, seen, last, timeoutMs);
}

QImage Game::SteadyPicture(const QRect& area)
{
    // The area is fixed when called; the grabs repeat until the picture steadies.
    return scene::SteadyPicture([&] { return x_.Grab(area); });
}

std::optional<int> Game::WaitForExit(int timeoutMs)
{
    // Only a timeout gives nullopt; a crash gives -1; a process that already ended reports its
    // last status.
    if (Running() && !process_.waitForFinished(timeoutMs))
        return std::nullopt;
    if (process_.exitStatus() != QProcess::NormalExit)
        return -1;
    return process_.exitCode();
}

QString Game::ErrorOutput()
{
    QFile errors(errorFile_);
    // An unopenable file reads as empty, so the result is an empty string.
    errors.open(QIODevice::ReadOnly);
    return QString::fromLocal8Bit(errors.readAll()).trimmed();
}

}  // namespace e2e
