#include "game/Program.h"

#include "common/EmbeddedFiles.h"
#include "toolkit/Application.h"

namespace {

tk::Application& WithResources(tk::Application& app)
{
    app.RegisterBitmap(frmGameDesign::LauncherAtRest, kavrel::EmbeddedFile("launcher_101.bmp"));
    app.RegisterBitmap(frmGameDesign::LauncherFiring, kavrel::EmbeddedFile("launcher_102.bmp"));
    return app;
}

}  // namespace

Program::Program(tk::Application& app) : module(WithResources(app)), game(app, module) {}

void Program::Start()
{
    game.App().Start(game);
}
