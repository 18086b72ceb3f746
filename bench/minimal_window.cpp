// The yardstick for the game's real window: a plain Qt 6 window of the
// game's client size whose precise 10 ms timer does nothing but count its
// ticks, logged with its first painted frame the way the game logs them.
// With --repaint every tick also repaints the whole window black, as the
// game's frame step repaints its client area: the least such a window costs.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

#include "toolkit/qt/TimingLog.h"

namespace {

class MinimalWindow : public QWidget {
public:
    explicit MinimalWindow(bool paintsBlack) : paintsBlack_(paintsBlack)
    {
        if (paintsBlack_)
            setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (paintsBlack_)
            QPainter(this).fillRect(rect(), Qt::black);
        else
            QWidget::paintEvent(event);
        tk::qt::NoteFramePainted();
    }

private:
    bool paintsBlack_;
};

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool repaint = argc == 2 && std::strcmp(argv[1], "--repaint") == 0;
    if (argc > 1 && !repaint) {
        std::fputs("usage: kavrel_minimal_window [--repaint]\n", stderr);
        return 2;
    }
    MinimalWindow window(repaint);
    window.setWindowTitle("Minimal");
    window.resize(634, 412);

    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        tk::qt::NoteTimerTick("Ticker");
        if (repaint)
            window.update();
    });
    ticker.start(10);

    window.show();
    return app.exec();
}
