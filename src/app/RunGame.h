#pragma once

#include <functional>

class Program;

// Runs the game in real windows until it ends and returns the process's exit
// status: the Qt application, the Qt face, and the program's start. `started`
// runs once the game window has started, before the first event is handled
// (the end-to-end tests stage a game with it).
int RunGame(int argc, char* argv[], const std::function<void(Program&)>& started = {});
