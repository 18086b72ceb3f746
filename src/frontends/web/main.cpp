#include <emscripten/emscripten.h>
#include <optional>
#include <sstream>
#include <string>

#include "frontends/web/WebFace.h"
#include "game/Program.h"
#include "replay/Deliver.h"
#include "replay/Recorder.h"
#include "replay/ScriptReader.h"
#include "toolkit/Application.h"

// The game in the browser: the page's input arrives as script lines, the
// language of recordings, so what the player does is delivered exactly as
// kavrel-replay delivers a script, and recorded as the game is played.
namespace {

// Where the page puts the wave files and the score table.
constexpr const char* AppFolder = "/app";

struct Game {
    tk::web::WebFace face{AppFolder};
    tk::Application app{face};
    Program program{app};
    std::ostringstream recording;
    replay::Recorder recorder{recording, program, [this] { return face.Clock().Now(); }};

    Game()
    {
        face.Attach(app);
        app.Observe(&recorder);
        face.Deliver = [this](const std::string& line) { Run(line); };
    }

    void Run(const std::string& line)
    {
        std::istringstream in(line);
        replay::ScriptReader reader(in);
        std::optional<replay::Command> command;
        try {
            command = reader.Next();
        } catch (const replay::ScriptError& error) {
            emscripten_log(EM_LOG_ERROR, "kavrel: the page gave an unreadable input: %s", error.what());
            return;
        }
        if (command)
            replay::Deliver(app, program, *command);
    }
};

Game* game = nullptr;
std::string lastRecording;

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void kavrel_input(const char* line)
{
    game->face.Enqueue(line);
}

EMSCRIPTEN_KEEPALIVE void kavrel_frame(double now)
{
    game->face.Frame(now);
}

// The game so far as a script, closed with the snapshot of its state now.
EMSCRIPTEN_KEEPALIVE const char* kavrel_recording()
{
    game->recorder.Checkpoint();
    lastRecording = game->recording.str();
    return lastRecording.c_str();
}
}

int main()
{
    game = new Game;
    game->program.Start();
}
