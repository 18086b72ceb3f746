#include <emscripten/emscripten.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "frontends/web/Page.h"
#include "frontends/web/WebFace.h"
#include "frontends/web/WebPads.h"
#include "game/Program.h"
#include "player/PlayTexts.h"
#include "scores/ScoreFile.h"
#include "script/Json.h"
#include "script/Recorder.h"
#include "script/ScriptInput.h"
#include "script/ScriptReader.h"
#include "script/Snapshot.h"
#include "toolkit/Application.h"
#include "toolkit/Design.h"
#include "toolkit/RuntimeError.h"

// The game in the browser: the page's input arrives as script lines, the
// language of recordings, so what the player does is delivered exactly as
// kavrel-replay delivers a script, and recorded as the game is played. A
// recording opened with the page plays as `kavrel --play` plays it: its
// commands at their own virtual times, the player's input kept out until
// its end.
namespace {

// Where the page puts the wave files and the score table.
constexpr const char* AppFolder = "/app";

struct Game {
    tk::web::WebFace face{AppFolder};
    tk::Application app{face};
    Program program{app};
    std::ostringstream recording;
    replay::Recorder recorder{recording, program};
    replay::ScriptInput input{program};
    tk::web::WebPads pads;
    // The recording being played, and where it stands.
    std::vector<replay::Command> script;
    std::size_t next = 0;
    std::uint64_t advanced = 0;
    bool scripted = false;

    Game()
    {
        face.Attach(app);
        app.Observe(&recorder);
        face.Deliver = [this](const std::string& line) { Run(line); };
        // While a recording plays, only its own input goes in (and the size
        // the window is shown with at the start); the close box too.
        app.Gate([this](const tk::Input& input) {
            return scripted || next >= script.size() || input.kind == tk::Input::Kind::Close;
        });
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
            input.Deliver(*command);
    }

    // Runs the script's commands up to the virtual time `target`. A command
    // that opens a modal window returns only once it closes: the script
    // goes on meanwhile from the modal window's own frames.
    void Play()
    {
        while (next < script.size() && !app.Ended() && !face.ModalClosed()) {
            const replay::Command& command = script[next];
            if (command.verb == replay::Verb::Advance) {
                const std::uint64_t left = command.milliseconds - advanced;
                const std::int64_t now = app.Now();
                if (now + static_cast<std::int64_t>(left) > face.Target()) {
                    advanced += static_cast<std::uint64_t>(std::max<std::int64_t>(0, face.Target() - now));
                    face.AdvanceTo(face.Target());
                    return;
                }
                face.AdvanceTo(now + static_cast<std::int64_t>(left));
                advanced = 0;
                ++next;
                continue;
            }
            ++next;
            if (command.verb == replay::Verb::Dump) {
                kavrel_page_dump(replay::TraceText(replay::Snapshot(program, app.Now())).c_str());
            } else {
                scripted = true;
                input.Deliver(command);
                scripted = false;
            }
            if (next == script.size()) {
                face.Speed(1);
                kavrel_page_script_ended();
            }
        }
        if (next >= script.size())
            face.AdvanceTo(face.Target());
    }

    // Starts the game, playing `text` if it is a recording the game can
    // read; the reason when it is not.
    std::string Start(const std::string& text, double speed)
    {
        std::string refusal;
        if (!text.empty()) {
            std::istringstream in(text);
            try {
                script = replay::ReadScript(in);
            } catch (const replay::ScriptError& error) {
                refusal = error.what();
                script.clear();
            }
        }
        // The game window is created with the frame a script starts with:
        // its first `frame`, or kavrel-replay's.
        if (!script.empty() && script.front().verb == replay::Verb::Frame) {
            face.StartFrame(static_cast<tk::Single>(script.front().width),
                            static_cast<tk::Single>(script.front().height));
            next = 1;
        } else if (!script.empty()) {
            face.StartFrame(tk::StandardFrameWidth, tk::StandardFrameHeight);
        }
        if (!script.empty()) {
            face.Speed(speed);
            face.Drive = [this](std::int64_t) { Play(); };
        }
        scripted = true;
        program.Start();
        scripted = false;
        return refusal;
    }
};

Game* game = nullptr;
std::string answer;

}  // namespace

extern "C" {

// Starts the game; with a recording, plays it at `speed` times real time.
// Returns why the recording cannot be played (`line N: reason`), or "".
EMSCRIPTEN_KEEPALIVE const char* kavrel_start(const char* recording, double speed)
{
    answer = game->Start(recording, speed);
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void kavrel_input(const char* line)
{
    game->face.Enqueue(line);
}

EMSCRIPTEN_KEEPALIVE void kavrel_frame(double now)
{
    game->face.Frame(now);
}

// The game so far as a whole recording: its snapshot now, then the closing
// line (the game goes on recording after it).
EMSCRIPTEN_KEEPALIVE const char* kavrel_recording()
{
    game->recorder.Checkpoint();
    answer = game->recording.str() + std::string(replay::RecordingEnd) + "\n";
    return answer.c_str();
}

// Why the game cannot read the file at `path` as its score table, in the
// words it tells the player then; "" when it can.
EMSCRIPTEN_KEEPALIVE const char* kavrel_table_refusal(const char* path)
{
    answer.clear();
    try {
        const std::int64_t length = scores::FileLength(path);
        scores::ScoreFile file(path, scores::ScoreFile::Access::Read, [](std::chrono::milliseconds) {});
        scores::RecordCount(length);
        file.Close();
    } catch (const tk::RuntimeError&) {
        answer = scores::ErrorPrompt;
    }
    return answer.c_str();
}

// Holds the game still while the player has paused it (`held` 1) or lets
// it go on (0); whether it is held now: a game not being played (a modal
// window up, nothing to run, ended) is not paused.
EMSCRIPTEN_KEEPALIVE int kavrel_hold(int held)
{
    return game->face.Hold(held != 0) ? 1 : 0;
}

// The game controllers as the page read them at `now` (WebPads::Read):
// the keys they stand for, as a JSON array of stroke names.
EMSCRIPTEN_KEEPALIVE const char* kavrel_pads(const char* state, double now)
{
    nlohmann::json strokes = nlohmann::json::array();
    try {
        for (const player::PadStroke stroke : game->pads.Read(nlohmann::json::parse(state), now))
            strokes.push_back(tk::web::StrokeName(stroke));
    } catch (const nlohmann::json::exception& error) {
        emscripten_log(EM_LOG_ERROR, "kavrel: the page gave unreadable pads: %s", error.what());
    }
    answer = strokes.dump();
    return answer.c_str();
}

// The play controls' texts, as the native game shows them: the Control
// menu's items (the key after the tab) and the notice over a paused field.
EMSCRIPTEN_KEEPALIVE const char* kavrel_play_texts()
{
    answer = nlohmann::json{{"pause", player::PauseCaption},
                            {"sound", player::SoundCaption},
                            {"fullScreen", player::FullScreenCaption},
                            {"paused", player::PausedNotice}}
                 .dump();
    return answer.c_str();
}

// The game's state now, as kavrel-replay's `dump` prints it.
EMSCRIPTEN_KEEPALIVE const char* kavrel_snapshot()
{
    answer = replay::TraceText(replay::Snapshot(game->program, game->app.Now()));
    return answer.c_str();
}
}

int main()
{
    game = new Game;
}
