#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>

#include "script/ScriptInput.h"
#include "script/ScriptReader.h"
#include "toolkit/Input.h"

class Program;

namespace tk::qt {
class QtFace;
}

// Plays a script in the real window, on the virtual clock paced by real
// time: its `advance` lines let the clock run, its inputs reach the game
// and its modal windows (through their real buttons and text box), and the
// player's own input is kept out, all but the game window's close box. At
// the end of the script the game is the player's, at real speed. The script
// is read as it plays, a line at a time.
class ScriptPlayer {
public:
    // `speed`: times real time, nothing for as fast as the machine can while
    // painting every frame step. Set up before the program starts: a first
    // `frame` line is the frame the game window is created with.
    ScriptPlayer(std::unique_ptr<std::istream> script, std::optional<double> speed, Program& program,
                 tk::qt::QtFace& face);

    // Once the program has started: the game sees its client size as a
    // script's start gives it, then the script plays.
    void Begin();

    // Runs when the script has run out, before the player takes over.
    std::function<void()> Finished;

    // Why the script stopped before its end ("line N: reason"), empty while
    // every line read: a script that changed after it was checked.
    const std::string& Failure() const { return failure_; }

private:
    // The next command, or nothing at the end of the script or at a line
    // that cannot be read.
    std::optional<replay::Command> Next();
    bool Admits(const tk::Input& input);
    // Runs the script on to its next stop: the end of an `advance`, or one
    // input delivered.
    void Pump();
    void Finish();

    // The script's input through the real window's widgets.
    class RealWindowInput : public replay::ScriptInput {
    public:
        RealWindowInput(Program& program, tk::qt::QtFace& face) : ScriptInput(program), face_(face) {}

    protected:
        bool Press(tk::CommandButton& button) override;
        bool Type(tk::TextBox& textBox, const std::string& text) override;
        bool Resize(tk::Form& game, tk::Single width, tk::Single height) override;

    private:
        tk::qt::QtFace& face_;
    };

    std::unique_ptr<std::istream> script_;
    replay::ScriptReader reader_;
    // A command read ahead: the one after a first `frame`.
    std::optional<replay::Command> ahead_;
    std::string failure_;
    Program& program_;
    tk::qt::QtFace& face_;
    RealWindowInput input_;
    std::optional<std::int64_t> advanceTo_;
    // An input of the script is on its way to the game: the first the gate
    // sees is let through.
    bool delivering_ = false;
    bool finished_ = false;
};
