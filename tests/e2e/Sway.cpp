/*
 * Runs a private sway compositor on its headless backend for end-to-end tests and drives it
 * through command-line tools. One Sway lives in a function-local static: the first Get creates it,
 * and Shutdown destroys it. The constructor builds a player-owned folder tree and writes a
 * configuration. It then starts sway as the player, waits for sway's sockets and IPC answers, and
 * adds a virtual keyboard and pointer until the seat reports both. Spawn keeps long-lived
 * processes, which the destructor stops. Run executes short tools and throws on a timeout or a
 * non-zero exit. Views, Grab, Key, Type, MoveTo and Click are all built on Run.
 */
#include "Sway.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <stdexcept>

#include "Desktop.h"

namespace e2e {

namespace {

// As large as the X11 desktop's screen.
// As large as the X11 desktop's screen; a pointer theme of Debian's own
// (xcursor-themes), as a desktop has one.
constexpr const char* Config = "output HEADLESS-1 resolution 1600x1200\n"
                               "focus_follows_mouse no\n"
                               "seat * xcursor_theme whiteglass 24\n";

// Every setup or tool failure is thrown as this exception, with the Qt message converted to
// std::string.
std::runtime_error Failure(const QString& what)
{
    return std::runtime_error(what.toStdString());
}

std::unique_ptr<Sway>& Instance()
{
    // Get, Shutdown and Started all share this one pointer, so there is at most one desktop per
    // test program.
    static std::unique_ptr<Sway> sway;
    return sway;
}

QRect ToRect(const QJsonObject& rect)
{
    return QRect(rect.value("x").toInt(), rect.value("y").toInt(), rect.value("width").toInt(),
                 rect.value("height").toInt());
}

// Walks get_tree's JSON depth first and appends a view for each node with a positive pid. area is
// window_rect moved by rect's top-left, and outer is rect grown upward by the decoration height.
// For example, rect at (100,50) with window_rect at (2,0) gives area at (102,50), and a 20-pixel
// deco_rect moves outer's top to 30.
void Collect(const QJsonObject& node, bool floating, std::vector<Sway::View>& views)
{
    if (node.contains("pid") && node.value("pid").toInteger() > 0) {
        Sway::View view;
        view.id = node.value("id").toInteger();
        view.pid = node.value("pid").toInteger();
        view.appId = node.value("app_id").toString();
        view.title = node.value("name").toString();
        const QRect rect = ToRect(node.value("rect").toObject());
        const QRect window = ToRect(node.value("window_rect").toObject());
        const QRect deco = ToRect(node.value("deco_rect").toObject());
        view.area = window.translated(rect.topLeft());
        view.outer = rect.adjusted(0, -deco.height(), 0, 0);
        view.floating = floating;
        view.focused = node.value("focused").toBool();
        views.push_back(view);
    }
    // Children under nodes inherit the parent's flag, while floating_nodes children and all their
    // descendants are marked floating.
    for (const QJsonValue child : node.value("nodes").toArray())
        Collect(child.toObject(), floating, views);
    for (const QJsonValue child : node.value("floating_nodes").toArray())
        Collect(child.toObject(), true, views);
}

}  // namespace

Sway& Sway::Get()
{
    // If the blocking constructor throws, reset is never reached and Instance stays null, so a
    // later Get tries again from scratch.
    if (!Instance())
        Instance().reset(new Sway);
    return *Instance();
}

void Sway::Shutdown()
{
    // Runs ~Sway, which stops every spawned process; the next Get starts a fresh desktop.
    Instance().reset();
}

bool Sway::Started()
{
    return Instance() != nullptr;
}

QString Sway::Missing()
{
    QStringList missing;
    // Checks only that each tool is found on PATH; the result is a comma-joined list that is empty
    // when all are present.
    for (const char* tool : {"sway", "swaymsg", "grim", "wtype", "setpriv"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    }
    return missing.join(", ");
}

// player_ is declared before root_, so it is built first; root_ is a QTemporaryDir that can fail,
// so it is checked before anything else is done.
Sway::Sway() : player_(Player::Ordinary())
{
    if (!root_.isValid())
        throw Failure("cannot make a scratch folder for sway");
    for (const char* folder : {"home", "runtime", "scratch"}) {
        QDir(root_.path()).mkpath(folder);
        // Each folder is handed to the player so that sway and the game, which run as the player,
        // can write there.
        player_.Own(root_.filePath(folder));
    }
    // The player reaches its folders through the root folder.
    QFile::setPermissions(root_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ExeGroup | QFileDevice::ExeOther);
    QFile config(root_.filePath("sway.config"));
    if (!config.open(QIODevice::WriteOnly) || config.write(Config) < 0)
        throw Failure("cannot write sway's configuration");
    config.close();
    // Set after writing so the file ends up readable by everyone, the player included, and
    // writable by no one.
    config.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    QProcessEnvironment base = QProcessEnvironment::systemEnvironment();
    // Strips display, session, audio, bus and scaling variables so that neither sway nor its
    // clients reach the host's desktop or another sway.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
          "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "PULSE_SERVER", "PULSE_SINK", "DBUS_SESSION_BUS_ADDRESS",
          "SESSION_MANAGER", "SWAYSOCK", "XDG_DATA_HOME", "XDG_SESSION_TYPE", "I3SOCK"})
        base.remove(name);
    // Home, runtime, config and cache all point into root_, and each of those paths is shared by
    // sway, the game and the tools.
    base.insert("HOME", root_.filePath("home"));
    base.insert("XDG_RUNTIME_DIR", root_.filePath("runtime"));
    base.insert("XDG_CONFIG_HOME", root_.filePath("home/.config"));
    base.insert("XDG_CACHE_HOME", root_.filePath("home/.cache"));
    base.insert("LC_ALL", "C.UTF-8");
    base.insert("NO_AT_BRIDGE", "1");

    QProcessEnvironment swayEnv = base;
    // sway alone gets the wlroots settings: the headless backend, no libinput devices and the
    // pixman software renderer.
    swayEnv.insert("WLR_BACKENDS", "headless");
    swayEnv.insert("WLR_LIBINPUT_NO_DEVICES", "1");
    swayEnv.insert("WLR_RENDERER", "pixman");
    QProcess& sway = Spawn(player_.Command("sway") + QStringList{"--config", config.fileName()}, swayEnv, "sway.log");

    // sway names its sockets in the runtime folder once it is ready.
    QString display, ipc;
    QElapsedTimer clock;
    clock.start();
    // Polls every 50 ms until both sockets appear. QDir::System is needed because sockets are not
    // regular files, and the expression keeps only names such as wayland-1, dropping their .lock
    // files.
    while (display.isEmpty() || ipc.isEmpty()) {
        const QDir runtime(root_.filePath("runtime"));
        const QStringList displays =
            runtime.entryList({"wayland-*"}, QDir::System).filter(QRegularExpression("^wayland-\\d+$"));
        const QStringList ipcs = runtime.entryList({"sway-ipc.*.sock"}, QDir::System);
        if (!displays.isEmpty())
            display = runtime.filePath(displays.first());
        if (!ipcs.isEmpty())
            ipc = runtime.filePath(ipcs.first());
        // An exited sway or a wait longer than Patience ends setup, with the whole sway.log in the
        // message.
        if (sway.state() != QProcess::Running || clock.elapsed() > Patience) {
            QFile log(root_.filePath("sway.log"));
            log.open(QIODevice::ReadOnly);
            throw Failure("sway did not come up: " + QString::fromLocal8Bit(log.readAll()));
        }
        QThread::msleep(50);
    }
    playerEnv_ = base;
    // The player gets the socket's bare name, which libwayland resolves under XDG_RUNTIME_DIR; the
    // tools get its full path.
    playerEnv_.insert("WAYLAND_DISPLAY", QFileInfo(display).fileName());
    playerEnv_.insert("QT_QPA_PLATFORM", "wayland");
    playerEnv_.insert("XCURSOR_THEME", "whiteglass");
    playerEnv_.insert("XCURSOR_SIZE", "24");
    toolEnv_ = base;
    toolEnv_.insert("WAYLAND_DISPLAY", display);
    toolEnv_.insert("SWAYSOCK", ipc);
    // Wait until sway answers on its socket.
    clock.restart();
    // The socket file can exist before sway accepts requests, so get_version is retried every 100
    // ms, and after Patience the last Run error is rethrown.
    for (;;) {
        try {
            Run("swaymsg", {"-t", "get_version"});
            break;
        } catch (const std::runtime_error&) {
            if (clock.elapsed() > Patience)
                throw;
            QThread::msleep(100);
        }
    }

    // The seat offers a keyboard and a pointer only while devices are there.
    Spawn({"wtype", "-s", "2000000000"}, toolEnv_, "wtype.log");
    QProcess& pointer = Spawn({KAVREL_E2E_POINTER}, toolEnv_, "pointer.log");
    clock.restart();
    // capabilities is the wl_seat bitmask, with pointer 1 and keyboard 2, so 3 means both devices
    // are on the seat; the wait also fails early if the pointer program exits.
    while (!Run("swaymsg", {"-t", "get_seats"}).contains("\"capabilities\": 3")) {
        if (pointer.state() != QProcess::Running || clock.elapsed() > Patience)
            throw Failure("sway's seat has no keyboard and pointer: " + Run("swaymsg", {"-t", "get_seats"}));
        QThread::msleep(50);
    }
}

Sway::~Sway()
{
    // Reverse order stops the input helpers before sway, which was spawned first.
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it)
        Stop(**it);
}

QString Sway::Scratch() const
{
    return root_.filePath("scratch");
}

// stdout and stderr share one log file in root_. The returned reference stays valid while the Sway
// lives, because the vector owns each QProcess through a unique_ptr.
QProcess& Sway::Spawn(const QStringList& command, const QProcessEnvironment& env, const QString& log)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setStandardOutputFile(root_.filePath(log));
    process->setStandardErrorFile(root_.filePath(log));
    process->start(command.first(), command.mid(1));
    if (!process->waitForStarted(Patience))
        throw Failure(QString("cannot start %1: %2").arg(command.first(), process->errorString()));
    processes_.push_back(std::move(process));
    return *processes_.back();
}

// Blocks until the program ends, using toolEnv_. A timed-out process is stopped before throwing,
// and a crash or non-zero exit throws with its trimmed stderr; otherwise stdout is returned as
// text.
QString Sway::Run(const QString& program, const QStringList& args) const
{
    QProcess process;
    process.setProcessEnvironment(toolEnv_);
    process.start(program, args);
    if (!process.waitForFinished(Patience)) {
        Stop(process);
        throw Failure(QString("%1 %2 did not finish in %3 s").arg(program, args.join(' ')).arg(Patience / 1000));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Failure(QString("%1 %2 failed (%3): %4")
                          .arg(program, args.join(' '))
                          .arg(process.exitCode())
                          .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

std::vector<Sway::View> Sway::Views() const
{
    std::vector<View> views;
    // A reply that is not JSON gives an empty object, so the result is an empty list rather than
    // an exception.
    Collect(QJsonDocument::fromJson(Run("swaymsg", {"-t", "get_tree", "--raw"}).toUtf8()).object(), false, views);
    return views;
}

QImage Sway::Grab(const QRect& area, bool withPointer) const
{
    QProcess grim;
    grim.setProcessEnvironment(toolEnv_);
    QStringList args{"-t", "ppm"};
    // grim's -g takes "x,y wxh" in layout coordinates, and a null area leaves it out, which
    // captures the whole output.
    if (!area.isNull())
        args << "-g" << QString("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
    if (withPointer)
        args << "-c";
    // "-" sends the PPM picture to stdout, which is read back below.
    grim.start("grim", args << "-");
    if (!grim.waitForFinished(Patience) || grim.exitCode() != 0)
        throw Failure("grim failed: " + QString::fromLocal8Bit(grim.readAllStandardError()));
    QImage image;
    if (!image.loadFromData(grim.readAllStandardOutput(), "PPM"))
        throw Failure("grim gave no picture");
    // Converted so that callers compare pixels in one format whatever grim produced.
    return image.convertToFormat(QImage::Format_RGB32);
}

// xdotool's "alt+c" is wtype's "-M alt -k c -m alt".
void Sway::Key(const QString& keys) const
{
    QStringList args;
    // Each chord becomes a press of its modifiers, a tap of the last part and a release of the
    // modifiers, followed by a 30 ms pause. For example, "alt+c m" gives -M alt -k c -m alt -s 30
    // -k m -s 30.
    for (const QString& chord : keys.split(' ', Qt::SkipEmptyParts)) {
        QStringList parts = chord.split('+');
        const QString key = parts.takeLast();
        for (const QString& modifier : parts)
            args << "-M" << modifier;
        args << "-k" << key;
        for (const QString& modifier : parts)
            args << "-m" << modifier;
        args << "-s"
             << "30";
    }
    Run("wtype", args);
}

void Sway::Type(const QString& text) const
{
    // Types the text as one argument, with a 40 ms delay between keystrokes.
    Run("wtype", {"-d", "40", text});
}

void Sway::MoveTo(QPoint screen) const
{
    // Moves sway's seat cursor directly in layout coordinates rather than through the virtual
    // pointer's own requests.
    Command(QString("seat - cursor set %1 %2").arg(screen.x()).arg(screen.y()));
}

void Sway::Click(QPoint screen) const
{
    MoveTo(screen);
    // Press and release go out as separate swaymsg calls, so the button stays down for two IPC
    // round trips.
    Command("seat - cursor press button1");
    Command("seat - cursor release button1");
}

void Sway::Command(const QString& command) const
{
    // The whole command goes to swaymsg as one argument, so its spaces and brackets reach sway
    // without being split.
    Run("swaymsg", {command});
}

}  // namespace e2e
