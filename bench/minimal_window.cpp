// The Qt yardstick for the game's real window: a bare Qt 6 main window with
// the game's menu bar over a black client area of the game's size, whose
// precise 10 ms timer does nothing but count its ticks, logged with its
// first painted frame the way the game logs them. What any Qt program that
// shows this window must spend: its start-up, its memory, its idle cost.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "frontends/qt/face/TimingLog.h"

namespace {

class ClientArea : public QWidget {
public:
    ClientArea() { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::black);
        tk::qt::NoteFramePainted();
    }
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle("Minimal");
    QMenu* control = window.menuBar()->addMenu("&Control");
    control->addAction("Use &Mouse");
    control->addAction("Use &boardKey")->setCheckable(true);
    QMenu* help = window.menuBar()->addMenu("&Help");
    help->addAction("How to &Play")->setShortcut(QKeySequence("F1"));
    help->addAction("&About");
    auto* client = new ClientArea;
    client->setFixedSize(634, 412);
    window.setCentralWidget(client);

    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [] { tk::qt::NoteTimerTick("Ticker"); });
    ticker.start(10);

    window.show();
    return app.exec();
}
