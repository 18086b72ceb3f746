#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

class Program;

// What a run of the game records and plays besides the player's own game.
struct Session {
    // Where the game is recorded as a script, null for nowhere; its name
    // for messages.
    std::ostream* record = nullptr;
    std::string recordName;
    // The script played in the window, with `play`, at `speed` (times real
    // time; nothing for as fast as the machine can while painting every
    // frame step); its name for messages.
    bool play = false;
    std::unique_ptr<std::istream> script;
    std::string playName;
    std::optional<double> speed = 1.0;
};

// Runs the game in real windows until it ends and returns the process's exit
// status: the Qt application, the Qt face, and the program's start. `started`
// runs once the game window has started, before the first event is handled
// (the end-to-end tests stage a game with it).
int RunGame(int argc, char* argv[], const std::function<void(Program&)>& started = {});
int RunGame(int argc, char* argv[], Session session, const std::function<void(Program&)>& started = {});
