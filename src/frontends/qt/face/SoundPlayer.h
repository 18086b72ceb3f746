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

    // Stops the sound playing and starts this wave file from its beginning;
    // a missing or unplayable file is silence.
    void Play(const std::string& path);

private:
    sound::SoundOutput output_;
    std::unique_ptr<QObject> firstFrameWatch_;
};

}  // namespace tk::qt
