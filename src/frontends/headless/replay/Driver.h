#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "frontends/headless/face/HeadlessFace.h"
#include "frontends/headless/replay/TraceWriter.h"
#include "game/Program.h"
#include "script/ScriptInput.h"
#include "script/ScriptReader.h"
#include "toolkit/Application.h"

namespace replay {

// Runs the game headless from a script: starts it at virtual time 0, then
// feeds it one command at a time and traces what it does.
class Driver {
public:
    Driver(std::string appFolder, std::istream& script, std::ostream& trace);

    // Creates and shows the game window at virtual time 0.
    void Start();
    // Runs the script to its end, or until the program ends, starting the
    // game first unless Start has: then a `frame` as the script's first
    // command is the frame the game window is created with. Returns the exit
    // status: 0; 1 when the trace cannot be written; 2 for a script line that
    // cannot be read. The reason for 1 or 2 is put in `error`.
    int Play(std::string& error);

    // The running game, for a test to set its state up before the script.
    Program& Game() { return program_; }
    // The virtual clock's time.
    std::int64_t Now() const { return app_.Now(); }

private:
    // Reads the script's first command and starts the game, with the frame
    // that command gives if it is a `frame`; runs any other command after
    // the start.
    void StartWithFirstCommand();
    // Reads and runs the next command; false at the end of the script.
    bool Step();
    void Execute(const Command& command);

    tk::headless::HeadlessFace face_;
    tk::Application app_;
    Program program_;
    ScriptInput input_{program_};
    ScriptReader reader_;
    TraceWriter trace_;
    bool started_ = false;
};

}  // namespace replay
