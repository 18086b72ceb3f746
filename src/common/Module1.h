#pragma once

#include <memory>
#include <string>

#include "toolkit/Numeric.h"

namespace tk {
class Application;
}
class FrmScores;

// The shared module: the program-wide values and the procedures every window
// may call.
class Module1 {
public:
    explicit Module1(tk::Application& app);

    tk::Long Score;
    std::string PlayerName;
    bool EntryMarked = false;

    // Starts sound effect 0 (a hit) or 1 (a shot fired) and returns at once;
    // other numbers play nothing.
    void PlaySoundEffect(tk::Byte Effect);

    // Enters Score under `Name` in the high-score file.
    void SaveScore(const std::string& Name);
    // A fresh high-score window with its rows filled from the file.
    std::unique_ptr<FrmScores> ShowScores();

    tk::Application& App() const { return app_; }

private:
    tk::Application& app_;
};
