#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Sway.h"

namespace e2e {

// One run of a game program on the Wayland desktop, as the player, and
// what a player sees of it. Positions are screen pixels; "client" is the
// game's drawing area below its menu bar.
class WaylandGame {
public:
    struct Options {
        // The program to run; the shipped game by default.
        QString program;
        QStringList args;
        // Run a copy from a folder of the player's own holding these of the
        // game's files.
        std::optional<QStringList> ownFolderWith;
        // The client's side of the Wayland protocol logged to its standard
        // error (WAYLAND_DEBUG), for what it asks of the compositor.
        bool logProtocol = false;
    };

    explicit WaylandGame(const Options& options);
    ~WaylandGame();
    WaylandGame(const WaylandGame&) = delete;
    WaylandGame& operator=(const WaylandGame&) = delete;

    Sway& Desk() const { return sway_; }
    QString Folder() const { return folder_; }
    // The game window as sway shows it now.
    Sway::View Window() const;
    int MenuBarHeight() const { return menuBarHeight_; }
    QRect ClientRect() const;
    QImage Client() const { return sway_.Grab(ClientRect()); }
    QPoint ToScreen(QPoint client) const { return ClientRect().topLeft() + client; }

    // The program's other windows (message boxes, dialogs), and waiting for
    // one titled `title` to show and take the keyboard.
    std::vector<Sway::View> OtherWindows() const;
    std::optional<Sway::View> WaitForOtherWindow(const QString& title, int timeoutMs = Patience) const;
    // Waits until the program shows no window but its main one; true once
    // it does.
    bool WaitUntilNoOtherWindow(int timeoutMs = Patience) const;

    bool WaitFor(const std::function<bool(const QImage&)>& seen, QImage& last, int timeoutMs = Patience) const;
    std::optional<int> WaitForExit(int timeoutMs);
    QString ErrorOutput() const;
    // The pointer the game last asked for over its window: false when it
    // hid it (set_cursor without a picture), nullopt before any; needs
    // logProtocol.
    std::optional<bool> PointerShown() const;

private:
    Sway& sway_;
    std::unique_ptr<QTemporaryDir> ownFolder_;
    QString folder_;
    QProcess process_;
    QString errorFile_;
    qint64 windowId_ = 0;
    int menuBarHeight_ = 0;
};

}  // namespace e2e
