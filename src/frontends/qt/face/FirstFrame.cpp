/*
 * Installs an application-wide event filter that waits for the first paint event, then removes
 * itself and queues the callback, so `then` runs once that paint has returned to the event loop.
 */
#include "frontends/qt/face/FirstFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

namespace tk::qt {

namespace {

// Sees every event of the program until the first paint.
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(std::function<void()> then) : then_(std::move(then)) { qApp->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            qApp->removeEventFilter(this);
            // Queued on the watch itself, so destroying the watch before the loop runs it drops
            // the call; `seen_` keeps a second paint from queueing it twice.
            QMetaObject::invokeMethod(this, then_, Qt::QueuedConnection);
        }
        // The filter never swallows an event.
        return false;
    }

private:
    std::function<void()> then_;
    bool seen_ = false;
};

}  // namespace

std::unique_ptr<QObject> AfterFirstFrame(std::function<void()> then)
{
    if (!qApp)
        return nullptr;
    return std::make_unique<FirstFrameWatch>(std::move(then));
}

}  // namespace tk::qt
