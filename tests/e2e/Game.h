#pragma once

#include <QImage>
#include <QMargins>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>

#include "Desktop.h"
#include "Patience.h"
#include "XServer.h"

namespace e2e {

// One run of a game program on the desktop, and what a player sees of it.
// Every position is in the screen's device pixels; "client" is the game's
// drawing area below the menu bar.
class Game {
public:
    struct Options {
        // The program to run; the shipped game by default.
        QString program;
        QStringList args;
        // Run a copy from a folder of its own holding only these of the
        // game's files (Mystery0.wav, Mystery1.wav, score.dat).
        std::optional<QStringList> ownFolderWith;
        // Extra environment, e.g. QT_SCALE_FACTOR.
        QProcessEnvironment env;
    };

    Game() : Game(Options{}) {}
    explicit Game(const Options& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Desktop& Desk() const { return desktop_; }
    XServer& X() { return x_; }
    // The folder the program runs from.
    QString Folder() const { return folder_; }

    // The main window, once it is shown, managed and framed.
    XWindow Window() const { return window_; }
    // The window's own area (menu bar and client) in root coordinates.
    QRect WindowRect() { return x_.Geometry(window_); }
    QMargins FrameExtents();
    // The whole window with the manager's frame, root coordinates.
    QRect OuterRect();
    int MenuBarHeight() const { return menuBarHeight_; }
    // The client area in root coordinates.
    QRect ClientRect();
    QImage Client() { return x_.Grab(ClientRect()); }
    QImage Outer() { return x_.Grab(OuterRect()); }
    // A point of the client area in root coordinates.
    QPoint ToScreen(QPoint client) { return ClientRect().topLeft() + client; }

    // The other managed windows of this program (message boxes, dialogs).
    std::vector<XWindow> OtherWindows();
    // Waits for a window of the program other than the main window to show.
    std::optional<XWindow> WaitForOtherWindow(int timeoutMs = Patience);
    // Waits for a window of the program titled `title`, framed by the
    // manager.
    std::optional<XWindow> WaitForWindowTitled(const QString& title, int timeoutMs = Patience);
    // Waits until the manager has given `window` the keyboard; true once it
    // has.
    bool WaitForKeyboard(XWindow window, int timeoutMs = Patience);
    // Waits until the program shows no window but its main one; true once
    // it does.
    bool WaitUntilNoOtherWindow(int timeoutMs = Patience);

    // Real input.
    void Key(const QString& keys);
    void Type(const QString& text);
    void MoveTo(QPoint screen);
    void ClickAt(QPoint screen);
    void Activate();
    // Opens a menu by its title in the menu bar, `titleX` pixels from the
    // window's left, and picks its item on `row`, once the menu has opened
    // over the black client area.
    void ChooseFromMenu(int titleX, int row);
    // The close box at the right of openbox's title bar.
    void ClickCloseBox();

    // The screen's `area` once two looks a moment apart are the same: a
    // window fully painted.
    QImage SteadyPicture(const QRect& area);
    // Polls the client area until `seen` holds or the time is up; returns the
    // last image either way, and whether it held.
    bool WaitFor(const std::function<bool(const QImage&)>& seen, QImage& last, int timeoutMs = Patience);

    bool Running() const { return process_.state() != QProcess::NotRunning; }
    // Waits for the program to end; nullopt if it is still running.
    std::optional<int> WaitForExit(int timeoutMs);
    // What the program has written to its standard error.
    QString ErrorOutput();

private:
    Desktop& desktop_;
    XServer x_;
    std::unique_ptr<QTemporaryDir> ownFolder_;
    QString folder_;
    QProcess process_;
    QString errorFile_;
    XWindow window_ = 0;
    int menuBarHeight_ = 0;
};

// Paths the build gives the tests.
QString GameProgram();
QString StagedProgram();
QString ReplayProgram();
QString ResourcesDir();
// Copies `program` into `folder` with the named files of the resources
// beside it, handing each copied file to `prepare` (its rights for the
// player who runs it); returns the program's copy.
QString CopyGameInto(const QTemporaryDir& folder, const QString& program, const QStringList& files,
                     const std::function<void(const QString& path)>& prepare);

// Saves a picture for people: always in the build's e2e-screenshots folder,
// and in the source tree's docs/ when KAVREL_DOCS_SCREENSHOTS is set.
void SaveScreenshot(const QImage& image, const QString& name);

}  // namespace e2e
