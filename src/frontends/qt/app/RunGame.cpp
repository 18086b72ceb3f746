#include "frontends/qt/app/RunGame.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <iostream>
#include <memory>

#include "frontends/qt/app/Display.h"
#include "frontends/qt/app/ScriptPlayer.h"
#include "frontends/qt/face/FormWindow.h"
#include "frontends/qt/face/QtFace.h"
#include "game/Program.h"
#include "script/Recorder.h"
#include "toolkit/Application.h"

namespace {

// The title of the notice that the recording stopped.
constexpr const char* RecordingStoppedTitle = "Recording stopped";

// Tells the player once, beside the game window, that the recording has
// stopped. The notice is no window of the game's: the game goes on under it
// as it was, and nothing of it is recorded.
void TellRecordingStopped(tk::qt::QtFace& face, const Program& program, const std::string& file,
                          const std::string& reason)
{
    const QString text =
        QStringLiteral("Recording into %1 has stopped (%2).\n\nThe game goes on; the recording is cut short and will "
                       "not replay.")
            .arg(QString::fromStdString(file), QString::fromStdString(reason));
    // Once the event loop is back: the failure may come from inside a handler.
    QTimer::singleShot(0, QApplication::instance(), [&face, &program, text] {
        auto* box = new QMessageBox(QMessageBox::Warning, RecordingStoppedTitle, text, QMessageBox::Ok,
                                    face.Window(program.game));
        box->setTextFormat(Qt::PlainText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setAttribute(Qt::WA_ShowWithoutActivating);
        box->setWindowModality(Qt::NonModal);
        box->show();
    });
}

}  // namespace

int RunGame(int argc, char* argv[], const std::function<void(Program&)>& started)
{
    return RunGame(argc, argv, Session{}, started);
}

int RunGame(int argc, char* argv[], Session session, const std::function<void(Program&)>& started)
{
    auto display = std::make_unique<FoundDisplay>();
    if (!*display)
        return 1;
    // Fractional scale factors as the screen has them: twips stay true to
    // the logical pixel, and pictures are scaled without smoothing.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication qapp(argc, argv);
    // Qt holds a connection of its own now.
    display.reset();
    // On Wayland the desktop finds the window's icon and name through its
    // desktop entry.
    QGuiApplication::setDesktopFileName(KAVREL_APP_ID);
    // The program ends when the core says so (the game window unloads), not
    // when Qt sees its last window go.
    QApplication::setQuitOnLastWindowClosed(false);

    tk::qt::QtFace face;
    tk::Application app(face);
    face.Attach(app);
    Program program(app);
    QApplication::setApplicationName(QString::fromStdString(app.Title()));
    std::unique_ptr<replay::Recorder> recorder;
    if (session.record) {
        recorder = std::make_unique<replay::Recorder>(*session.record, program);
        app.Observe(recorder.get());
        recorder->OnFailure([&face, &program, &session, &recorder] {
            TellRecordingStopped(face, program, session.recordName, recorder->Failure());
        });
    }
    std::unique_ptr<ScriptPlayer> player;
    if (session.play) {
        player = std::make_unique<ScriptPlayer>(std::move(session.script), session.speed, program, face);
        // The recording holds the state the script has led to.
        if (recorder)
            player->Finished = [&recorder] { recorder->Checkpoint(); };
    }
    program.Start();
    int status = 0;
    // A run-time error may have ended the program before its loop ran.
    if (!app.Ended()) {
        if (started)
            started(program);
        if (player)
            player->Begin();
        status = qapp.exec();
    }
    if (player && !player->Failure().empty()) {
        std::cerr << "kavrel: " << session.playName << ": " << player->Failure() << '\n';
        status = 2;
    }
    if (recorder) {
        recorder->Close();
        // A recording cut short is a run that failed, whatever the game did.
        if (!recorder->Failure().empty()) {
            std::cerr << "kavrel: " << session.recordName << ": " << recorder->Failure() << '\n';
            status = status == 0 ? 1 : status;
        }
    }
    return status;
}
