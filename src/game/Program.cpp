#include "game/Program.h"

#include <string>
#include <string_view>

#include "common/EmbeddedFiles.h"
#include "common/Texts.h"
#include "toolkit/Application.h"

namespace {

// The program's title and its bitmap resources, given to the application
// before any window is made.
tk::Application& Prepared(tk::Application& app)
{
    app.Title(std::string(texts::Title));
    app.RegisterBitmap(frmGameDesign::LauncherAtRest, kavrel::EmbeddedFile("launcher_101.bmp"));
    app.RegisterBitmap(frmGameDesign::LauncherFiring, kavrel::EmbeddedFile("launcher_102.bmp"));
    return app;
}

}  // namespace

Program::Program(tk::Application& app) : module(Prepared(app)), game(app, module) {}

void Program::Start()
{
    game.App().Start(game);
}
