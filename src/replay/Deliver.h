#pragma once

#include "replay/ScriptReader.h"

class Program;
namespace tk {
class Application;
}

namespace replay {

// Delivers a script's input command (not `advance` or `dump`) to the game
// through the Application's entry points, as a person would: false,
// changing nothing, when a person could not deliver it now.
bool Deliver(tk::Application& app, Program& program, const Command& command);

}  // namespace replay
