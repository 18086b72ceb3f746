#pragma once

#include <map>
#include <memory>
#include <string>

class QSoundEffect;

namespace tk::qt {

// Plays wave files without ever holding up the caller: each file gets one
// sound effect, loaded on its first request and kept. A file that is missing
// or cannot be played simply stays silent.
class SoundPlayer {
public:
    SoundPlayer();
    ~SoundPlayer();

    // Starts the file from its beginning, cutting off that same file if it is
    // still playing; other files play on.
    void Play(const std::string& path);

private:
    std::map<std::string, std::unique_ptr<QSoundEffect>> effects_;
};

}  // namespace tk::qt
