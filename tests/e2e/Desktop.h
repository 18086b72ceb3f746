#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "Patience.h"

namespace e2e {

// A private desktop for one test program: an Xvfb server on a free display
// from :50 up, openbox managing its windows, and a PulseAudio daemon whose
// default sink is a null sink. Everything it starts it ends again, each
// process by its own id.
class Desktop {
public:
    // The desktop of this test program, started on first use. Throws when a
    // part cannot be started, saying which and why.
    static Desktop& Get();
    // Ends the desktop of this test program, if one was started.
    static void Shutdown();
    static bool Started();
    // What is missing on this machine for a desktop, or empty.
    static QString Missing();

    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    QString DisplayName() const { return display_; }
    // The environment every program on the desktop runs in: the display, a
    // private home and runtime folder, the sound server.
    QProcessEnvironment Environment() const { return env_; }
    // The null sink's monitor, to record what reaches the sound server.
    QString MonitorSource() const;
    // A scratch folder that lives as long as the desktop.
    QString Scratch() const { return root_.path(); }

    // Runs a program on the desktop to its end; throws when it fails.
    QString Run(const QString& program, const QStringList& args, int timeoutMs = Patience) const;
    // Real input through the X server's test extension.
    void Xdo(const QStringList& args) const;

private:
    Desktop();
    void StartX();
    void StartWindowManager();
    void StartSound();
    QProcess& Spawn(const QString& program, const QStringList& args, const QString& log);

    QTemporaryDir root_;
    QString display_;
    QProcessEnvironment env_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

// Ends a process the tests started, by its own id: politely, then for sure.
void Stop(QProcess& process, int graceMs = 3000);

}  // namespace e2e
