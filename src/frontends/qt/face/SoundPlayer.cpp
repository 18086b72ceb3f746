#include "frontends/qt/face/SoundPlayer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QMetaObject>
#include <chrono>

namespace tk::qt {

namespace {

// Each request and the moment the sound server began to play it, with the
// steady clock's time in nanoseconds: silent unless switched on with
// QT_LOGGING_RULES="kavrel.sound.debug=true".
Q_LOGGING_CATEGORY(lcSound, "kavrel.sound", QtInfoMsg)

long long Nanoseconds(sound::SoundOutput::Clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// Sees every event of the program until the first paint, then makes the
// sound path ready once control is back in the event loop: after the
// frame is painted and flushed.
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(sound::SoundOutput& output) : output_(output) { qApp->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { output_.Start(); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    sound::SoundOutput& output_;
    bool seen_ = false;
};

sound::SoundOutput::Events Reports()
{
    sound::SoundOutput::Events events;
    events.fault = [](const std::string& message) { qWarning("%s", message.c_str()); };
    events.started = [](sound::SoundOutput::Clock::time_point requested) {
        qCDebug(lcSound, "sound-started %lld %lld", Nanoseconds(requested),
                Nanoseconds(sound::SoundOutput::Clock::now()));
    };
    return events;
}

}  // namespace

SoundPlayer::SoundPlayer() : output_(Reports())
{
    if (qApp)
        firstFrameWatch_ = std::make_unique<FirstFrameWatch>(output_);
}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::Play(const std::string& path)
{
    if (lcSound().isDebugEnabled())
        qCDebug(lcSound, "sound-request %s %lld", path.c_str(), Nanoseconds(sound::SoundOutput::Clock::now()));
    output_.Play(path);
}

}  // namespace tk::qt
