/*
 * Sets up a private X desktop for end-to-end tests. It makes a scratch folder with home and
 * runtime subfolders and scrubs the environment, then starts Xvfb, openbox and PulseAudio in that
 * order. Each process comes through Spawn and is kept in processes_, so the destructor stops them
 * in reverse. One instance lives in a function-local static: Get makes it on first use and
 * Shutdown destroys it. Run executes short helper commands in the same environment and throws,
 * with their stderr, when they fail.
 */
#include "Desktop.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <stdexcept>

#include "XServer.h"

namespace e2e {

namespace {

// Display numbers tried run from FirstDisplay to LastDisplay, both included.
constexpr int FirstDisplay = 50;
constexpr int LastDisplay = 199;
constexpr const char* NullSink = "kavrel_e2e";
// Large enough for the window at twice its size and for a maximised window
// well beyond its design size.
constexpr const char* ScreenGeometry = "1600x1200x24";

std::runtime_error Failure(const QString& what)
{
    return std::runtime_error(what.toStdString());
}

bool DisplayTaken(int number)
{
    // A number counts as taken when either its lock file or its socket exists.
    return QFile::exists(QString("/tmp/.X%1-lock").arg(number)) ||
           QFile::exists(QString("/tmp/.X11-unix/X%1").arg(number));
}

}  // namespace

void Stop(QProcess& process, int graceMs)
{
    // A process that is not running is left alone. Otherwise it gets terminate and graceMs to end,
    // then kill and graceMs again; with the default that is up to about six seconds.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(graceMs)) {
        process.kill();
        process.waitForFinished(graceMs);
    }
}

QString Desktop::Missing()
{
    QStringList missing;
    for (const char* tool : {"Xvfb", "openbox", "pulseaudio", "pactl", "parec", "xdotool"}) {
        if (QStandardPaths::findExecutable(tool).isEmpty())
            missing << tool;
    }
    // Names are joined with ", "; the result is empty when every tool is found.
    return missing.join(", ");
}

namespace {

std::unique_ptr<Desktop>& Instance()
{
    static std::unique_ptr<Desktop> desktop;
    return desktop;
}

}  // namespace

Desktop& Desktop::Get()
{
    if (!Instance())
        Instance().reset(new Desktop);
    return *Instance();
}

void Desktop::Shutdown()
{
    Instance().reset();
}

bool Desktop::Started()
{
    return Instance() != nullptr;
}

Desktop::Desktop()
{
    if (!root_.isValid())
        throw Failure("cannot make a scratch folder for the desktop");
    env_ = QProcessEnvironment::systemEnvironment();
    // Nothing of the session the tests were started from leaks in.
    for (const char* name :
         {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
          "QT_AUTO_SCREEN_SCALE_FACTOR", "QT_FONT_DPI", "PULSE_SERVER", "PULSE_SINK", "DBUS_SESSION_BUS_ADDRESS",
          "SESSION_MANAGER", "XDG_DATA_HOME", "XDG_SESSION_TYPE", "SWAYSOCK"})
        env_.remove(name);
    QDir(root_.path()).mkpath("home");
    QDir(root_.path()).mkpath("runtime");
    // The runtime folder is readable, writable and searchable by its owner only.
    QFile::setPermissions(root_.filePath("runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env_.insert("HOME", root_.filePath("home"));
    env_.insert("XDG_RUNTIME_DIR", root_.filePath("runtime"));
    env_.insert("XDG_CONFIG_HOME", root_.filePath("home/.config"));
    env_.insert("XDG_CACHE_HOME", root_.filePath("home/.cache"));
    env_.insert("QT_QPA_PLATFORM", "xcb");
    env_.insert("NO_AT_BRIDGE", "1");
    env_.insert("LC_ALL", "C.UTF-8");
    StartX();
    StartWindowManager();
    StartSound();
}

Desktop::~Desktop()
{
    // Last started, first ended: the game is gone already, then the sound
    // server, the window manager and the display.
    for (auto it = processes_.rbegin(); it != processes_.rend(); ++it)
        Stop(**it);
}

QProcess& Desktop::Spawn(const QString& program, const QStringList& args, const QString& log)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env_);
    // Standard output and error go to the same log file in the scratch folder.
    process->setStandardOutputFile(root_.filePath(log));
    process->setStandardErrorFile(root_.filePath(log));
    process->start(program, args);
    if (!process->waitForStarted(Patience))
        throw Failure(QString("cannot start %1: %2").arg(program, process->errorString()));
    processes_.push_back(std::move(process));
    return *processes_.back();
}

QString Desktop::MonitorSource() const
{
    return QString(NullSink) + ".monitor";
}

// Another program may take a free display number between our look and
// Xvfb's start; Xvfb then ends at once and the next number is tried.
void Desktop::StartX()
{
    for (int number = FirstDisplay; number <= LastDisplay; ++number) {
        if (DisplayTaken(number))
            continue;
        const QString name = QString(":%1").arg(number);
        QProcess& server = Spawn("Xvfb", {name, "-screen", "0", ScreenGeometry, "-nolisten", "tcp", "-noreset"},
                                 "xvfb.log");
        QElapsedTimer clock;
        clock.start();
        // Each WaitForDisplay waits up to 100 ms. Polling stops when the server ends or Patience
        // runs out, and the next number is tried.
        while (server.state() == QProcess::Running && clock.elapsed() < Patience) {
            if (XServer::WaitForDisplay(name, 100)) {
                display_ = name;
                env_.insert("DISPLAY", display_);
                return;
            }
        }
        Stop(server);
        // Spawn pushed this server last, so pop_back removes exactly it.
        processes_.pop_back();
    }
    throw Failure(QString("no free display between :%1 and :%2 for Xvfb").arg(FirstDisplay).arg(LastDisplay));
}

void Desktop::StartWindowManager()
{
    QProcess& manager = Spawn("openbox", {"--sm-disable"}, "openbox.log");
    XServer x(display_);
    QElapsedTimer clock;
    clock.start();
    // Polls every 50 ms and throws as soon as openbox has ended or Patience has passed.
    while (!x.WindowManagerRunning()) {
        if (manager.state() != QProcess::Running || clock.elapsed() > Patience)
            throw Failure("openbox did not start managing " + display_);
        QThread::msleep(50);
    }
}

// A daemon of our own, not the system's: no default configuration, only the
// native protocol on the private runtime folder and a null sink.
void Desktop::StartSound()
{
    // Set before Spawn so that the daemon and every later pactl use the socket in the private
    // runtime folder.
    env_.insert("PULSE_SERVER", "unix:" + root_.filePath("runtime/pulse/native"));
    QProcess& daemon = Spawn("pulseaudio",
                             {"--daemonize=no", "--disallow-exit", "--exit-idle-time=-1", "--system=false", "-n",
                              "--use-pid-file=false", "--load=module-native-protocol-unix",
                              QString("--load=module-null-sink sink_name=%1").arg(NullSink), "--log-target=stderr"},
                             "pulseaudio.log");
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QProcess probe;
        probe.setProcessEnvironment(env_);
        probe.start("pactl", {"info"});
        // The server counts as up once pactl info exits normally with code 0 within three seconds.
        if (probe.waitForFinished(3000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            break;
        if (daemon.state() != QProcess::Running || clock.elapsed() > Patience) {
            QFile log(root_.filePath("pulseaudio.log"));
            // The daemon's log goes into the error message.
            log.open(QIODevice::ReadOnly);
            throw Failure("the PulseAudio daemon did not come up: " + QString::fromLocal8Bit(log.readAll()));
        }
        QThread::msleep(100);
    }
    // Run throws if setting the default sink fails.
    Run("pactl", {"set-default-sink", NullSink});
}

QString Desktop::Run(const QString& program, const QStringList& args, int timeoutMs) const
{
    QProcess process;
    process.setProcessEnvironment(env_);
    process.start(program, args);
    if (!process.waitForFinished(timeoutMs)) {
        // The process is stopped before throwing, so it does not outlive the call.
        Stop(process);
        throw Failure(QString("%1 %2 did not finish in %3 ms").arg(program, args.join(' ')).arg(timeoutMs));
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Failure(QString("%1 %2 failed (%3): %4")
                          .arg(program, args.join(' '))
                          .arg(process.exitCode())
                          .arg(QString::fromLocal8Bit(process.readAllStandardError()).trimmed()));
    // Only standard output is returned; standard error is read only for the failure message.
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

void Desktop::Xdo(const QStringList& args) const
{
    Run("xdotool", args);
}

}  // namespace e2e
