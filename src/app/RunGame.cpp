#include "app/RunGame.h"

#include <QApplication>

#include "app/Display.h"
#include "game/Program.h"
#include "toolkit/Application.h"
#include "toolkit/qt/QtFace.h"

int RunGame(int argc, char* argv[], const std::function<void(Program&)>& started)
{
    if (!FindDisplay())
        return 1;
    // Fractional scale factors as the screen has them: twips stay true to
    // the logical pixel, and pictures are scaled without smoothing.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication qapp(argc, argv);
    // On Wayland the desktop finds the window's icon and name through its
    // desktop entry.
    QGuiApplication::setDesktopFileName(KAVREL_APP_ID);
    // The program ends when the core says so (the game window unloads), not
    // when Qt sees its last window go.
    QApplication::setQuitOnLastWindowClosed(false);

    tk::qt::QtFace face;
    tk::Application app(face);
    face.Attach(app);
    QApplication::setApplicationName(QString::fromStdString(app.Title()));

    Program program(app);
    program.Start();
    // A run-time error may have ended the program before its loop ran.
    if (app.Ended())
        return 0;
    if (started)
        started(program);
    return qapp.exec();
}
