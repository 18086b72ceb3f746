/*
 * Wraps sound::SoundOutput with logging: Reports builds its callbacks, sending faults to qWarning
 * and each started sound to the lcSound debug category. FramePainted starts the output once,
 * queued back into the event loop, and Play logs the request time and passes the path on.
 */
#include "frontends/qt/face/SoundPlayer.h"

#include <QLoggingCategory>
#include <QMetaObject>
#include <QObject>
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

SoundPlayer::SoundPlayer() : output_(Reports()), context_(std::make_unique<QObject>()) {}

SoundPlayer::~SoundPlayer() = default;

void SoundPlayer::FramePainted()
{
    if (framePainted_)
        return;
    framePainted_ = true;
    // Queued with context_ as its context, the start is dropped if the player, and with it
    // context_, is destroyed first.
    QMetaObject::invokeMethod(
        context_.get(), [this] { output_.Start(); }, Qt::QueuedConnection);
}

void SoundPlayer::Play(const std::string& path)
{
    // The check spares the clock read and the formatting while the category is off.
    if (lcSound().isDebugEnabled())
        qCDebug(lcSound, "sound-request %s %lld", path.c_str(), Nanoseconds(sound::SoundOutput::Clock::now()));
    output_.Play(path);
}

}  // namespace tk::qt
