#pragma once

#include <string>

#include "toolkit/Numeric.h"

namespace tk {
class Application;
}

// The shared module: the program-wide values and the procedures every window
// may call. Its procedures on the high-score file, SaveScore and ShowScores,
// live with the file in scores/HighScores.h.
class Module1 {
public:
    explicit Module1(tk::Application& app);

    tk::Long Score;
    std::string PlayerName;
    bool EntryMarked = false;

    // Starts sound effect 0 (a hit) or 1 (a shot fired) and returns at once;
    // other numbers play nothing.
    void PlaySoundEffect(tk::Byte Effect);

    tk::Application& App() const { return app_; }

private:
    tk::Application& app_;
};
