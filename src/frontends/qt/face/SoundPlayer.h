#pragma once

#include <memory>
#include <string>

#include "frontends/qt/sound/SoundOutput.h"

class QObject;

namespace tk::qt {

// The Qt face's sound effects. The audio stack is loaded on a thread of its
// own once the first frame has been painted, so it costs the start nothing
// and is ready well before the player can fire. Play never waits.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // A window has painted a frame: the first time, the sound path is made
    // ready once control is back in the event loop, after the frame is
    // flushed.
    void FramePainted();
    // Stops the sound playing and starts this wave file from its beginning;
    // a missing or unplayable file is silence.
    void Play(const std::string& path);

private:
    sound::SoundOutput output_;
    // What the readying waits on; gone with the player.
    std::unique_ptr<QObject> context_;
    bool framePainted_ = false;
};

}  // namespace tk::qt
