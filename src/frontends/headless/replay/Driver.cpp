/*
 * Drives the game from a script. Each command read becomes a dump, a move of the virtual clock, or
 * input for the game, and the trace records what follows. The game must start before commands run.
 * While a modal window waits, the face calls Step through Pump, so the script keeps going
 * meanwhile. A failed trace write throws TraceLost up to Play, which stops running commands.
 */
#include "frontends/headless/replay/Driver.h"

#include "scores/FrmName.h"
#include "scores/FrmScores.h"
#include "script/Snapshot.h"

namespace replay {

namespace {

// The trace could not be written: nothing more is run.
struct TraceLost {};

}  // namespace

Driver::Driver(std::string appFolder, std::istream& script, std::ostream& trace)
    : face_(std::move(appFolder)), app_(face_), program_(app_), reader_(script), trace_(trace)
{
    face_.Attach(app_);
    // RunModal calls Pump, so each turn of a modal wait runs the script's next command.
    face_.Pump = [this] { return Step(); };
    face_.OnSound = [this](const std::string& path) { trace_.Sound(path); };
    face_.OnMessageBox = [this](const tk::MessageBoxRequest& request) { trace_.MessageBox(request); };
    face_.OnRuntimeError = [this](const tk::RuntimeError& error) { trace_.Error(error); };
    face_.OnEnded = [this] { trace_.End(); };
}

void Driver::Start()
{
    started_ = true;
    program_.Start();
}

void Driver::StartWithFirstCommand()
{
    std::optional<Command> first;
    try {
        first = reader_.Next();
    } catch (const ScriptError&) {
        Start();
        throw;
    }
    // A leading `frame` only sizes the main window and is used up here. Any other first command
    // runs after the start, unless the start itself ended the program.
    if (first && first->verb == Verb::Frame)
        face_.StartFrame(static_cast<tk::Single>(first->width), static_cast<tk::Single>(first->height));
    Start();
    if (first && first->verb != Verb::Frame && !app_.Ended()) {
        Execute(*first);
        if (!trace_.Failure().empty())
            throw TraceLost{};
    }
}

int Driver::Play(std::string& error)
{
    try {
        if (!started_)
            StartWithFirstCommand();
        while (!app_.Ended() && Step()) {
        }
        // A recording is checked to its closing line, though nothing after
        // the program's end runs: one cut short is refused.
        if (reader_.IsRecording()) {
            while (reader_.Next()) {
            }
        }
    } catch (const ScriptError& unreadable) {
        error = unreadable.what();
        return 2;
    } catch (const tk::headless::ScriptEnded&) {
        // The script ran out while a modal window waited.
    } catch (const TraceLost&) {
    }
    if (!trace_.Failure().empty()) {
        error = trace_.Failure();
        return 1;
    }
    return 0;
}

bool Driver::Step()
{
    const std::optional<Command> command = reader_.Next();
    if (!command)
        return false;
    Execute(*command);
    if (!trace_.Failure().empty())
        throw TraceLost{};
    return true;
}

void Driver::Execute(const Command& command)
{
    if (command.verb == Verb::Dump) {
        trace_.Write(Snapshot(program_, app_.Now()));
        return;
    }
    if (command.verb == Verb::Advance) {
        app_.Advance(static_cast<std::int64_t>(command.milliseconds));
        return;
    }
    // Every other verb goes to the game as input; one the game cannot take is traced as ignored,
    // with its script line.
    if (!input_.Deliver(command))
        trace_.Ignored(command.line);
}

}  // namespace replay
