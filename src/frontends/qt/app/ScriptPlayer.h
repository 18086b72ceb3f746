#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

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
// the end of the script the game is the player's, at real speed.
class ScriptPlayer {
public:
    // `speed`: times real time, nothing for as fast as the machine can while
    // painting every frame step. Set up before the program starts: a first
    // `frame` line is the frame the game window is created with.
    ScriptPlayer(std::vector<replay::Command> script, std::optional<double> speed, Program& program,
                 tk::qt::QtFace& face);

    // Once the program has started: the game sees its client size as a
    // script's start gives it, then the script plays.
    void Begin();

    // Runs when the script has run out, before the player takes over.
    std::function<void()> Finished;

private:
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

    std::vector<replay::Command> script_;
    std::size_t next_ = 0;
    Program& program_;
    tk::qt::QtFace& face_;
    RealWindowInput input_;
    std::optional<std::int64_t> advanceTo_;
    // An input of the script is on its way to the game: the first the gate
    // sees is let through.
    bool delivering_ = false;
    bool finished_ = false;
};
