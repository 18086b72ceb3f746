#pragma once

#include <memory>

class QSettings;

// The player's own settings of the game, kept for the next start in
// $XDG_CONFIG_HOME/kavrel/kavrel.conf (by default ~/.config/kavrel/). A
// setting that cannot be kept is said on standard error; the game plays on
// with it for this run.
class PlayerSettings {
public:
    PlayerSettings();
    ~PlayerSettings();
    PlayerSettings(const PlayerSettings&) = delete;
    PlayerSettings& operator=(const PlayerSettings&) = delete;

    // Whether the sound effects play; on until the player turns them off.
    bool SoundOn() const;
    void SoundOn(bool on);

private:
    std::unique_ptr<QSettings> store_;
};
