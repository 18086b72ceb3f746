#pragma once

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "Patience.h"
#include "Player.h"

namespace e2e {

// A private Wayland desktop for one test program: sway on its headless
// backend, run as an ordinary player (it refuses root), with a virtual
// keyboard (wtype) and pointer (kavrel_e2e_pointer) on its seat, as the
// headless backend has no input devices. Screenshots come from grim, keys
// from wtype, the pointer from `swaymsg seat - cursor ...`. Everything it
// starts it ends again, each process by its own id.
class Sway {
public:
    static Sway& Get();
    static void Shutdown();
    static bool Started();
    // What is missing on this machine for it, or empty.
    static QString Missing();

    ~Sway();
    Sway(const Sway&) = delete;
    Sway& operator=(const Sway&) = delete;

    const Player& Owner() const { return player_; }
    // The environment of a program run as the player on this desktop:
    // native Wayland, a private home and runtime folder.
    QProcessEnvironment Environment() const { return playerEnv_; }
    // A scratch folder of the player's that lives as long as the desktop.
    QString Scratch() const;

    // A window as sway shows it, in layout (screen) coordinates.
    struct View {
        qint64 id = 0;
        qint64 pid = 0;
        QString appId;
        QString title;
        QRect area;   // the window's own surface
        QRect outer;  // with sway's border and title bar
        bool floating = false;
        bool focused = false;  // it has the keyboard
    };
    // Every window on the desktop, in sway's tree order.
    std::vector<View> Views() const;

    // The screen as shown, `area` of it or all of it when `area` is null;
    // the pointer's picture in it when asked for.
    QImage Grab(const QRect& area, bool withPointer = false) const;
    // Keys as xdotool names them: "Return", "alt+c m", "Left Left".
    void Key(const QString& keys) const;
    void Type(const QString& text) const;
    void MoveTo(QPoint screen) const;
    void Click(QPoint screen) const;
    // A sway command, e.g. "[con_id=4] kill".
    void Command(const QString& command) const;

private:
    Sway();
    QString Run(const QString& program, const QStringList& args) const;
    QProcess& Spawn(const QStringList& command, const QProcessEnvironment& env, const QString& log);

    Player player_;
    QTemporaryDir root_;
    QProcessEnvironment playerEnv_;
    QProcessEnvironment toolEnv_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

}  // namespace e2e
