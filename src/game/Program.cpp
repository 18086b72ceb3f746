#include "game/Program.h"

#include <string>
#include <string_view>

#include "common/EmbeddedFiles.h"
#include "toolkit/Application.h"

namespace {

constexpr std::string_view ProgramTitle = "Kavrel";

// The program's title and its bitmap resources, given to the application
// before any window is made.
tk::Application& Prepared(tk::Application& app)
{
    app.Title(std::string(ProgramTitle));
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
