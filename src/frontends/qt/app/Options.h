#pragma once

#include <optional>
#include <string>
#include <vector>

// What the command line asks of the game. Options are ours when they start
// with "--"; anything else is left for Qt.
struct Options {
    bool help = false;
    bool version = false;
    // The file the game is recorded into, empty for none.
    std::string record;
    // The recording may go over a plain file that exists.
    bool replace = false;
    // The script played in the window, empty for none.
    std::string play;
    // How many times as fast as real time the script plays; nothing for as
    // fast as the machine can while painting every frame step.
    std::optional<double> speed = 1.0;
    // The arguments that are not ours, the program's name first.
    std::vector<std::string> rest;
};

// Reads the command line; throws std::invalid_argument with the reason
// ("--record needs a FILE") for one that cannot be followed.
Options ReadOptions(int argc, char* argv[]);

// The help text, usage and options, ending in a newline.
std::string HelpText();
