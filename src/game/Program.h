#pragma once

#include "common/Module1.h"
#include "game/frmGame.h"

namespace tk {
class Application;
}

// The whole program over an Application: its bitmap resources, the shared
// module and the start-up window. Start() creates and shows the game window
// as the program's start does; play begins at once.
class Program {
public:
    explicit Program(tk::Application& app);

    void Start();

    Module1 module;
    frmGame game;
};
