#include "script/Recorder.h"

#include <cerrno>
#include <cstring>

#include "game/Program.h"
#include "script/Json.h"
#include "script/ScriptControls.h"
#include "script/ScriptReader.h"
#include "script/ScriptWriter.h"
#include "script/Snapshot.h"
#include "toolkit/Application.h"

namespace replay {

Recorder::Recorder(std::ostream& out, const Program& program) : out_(out), program_(program), written_(Now())
{
    Write(std::string(RecordingHeader));
}

std::int64_t Recorder::Now() const
{
    return program_.game.App().Now();
}

void Recorder::WindowCreated(const tk::Form& form)
{
    Write(FrameLine(form.FrameWidth(), form.FrameHeight()));
}

// Time let pass is written with the next line, the whole stretch up to it
// together, as the program's time then has it: a timer's tick in the
// stretch may have taken input at a moment within it.
void Recorder::InputTaken(const tk::Input& input)
{
    if (input.kind == tk::Input::Kind::Advance)
        return;
    const bool mainWindow = input.form == &program_.game;
    const std::optional<std::string> line = InputLine(input, mainWindow);
    if (!line)
        return;
    CatchUp();
    const ScriptButton* button = input.kind == tk::Input::Kind::Button ? FindScriptButton(input.name) : nullptr;
    const bool ends = mainWindow && (input.kind == tk::Input::Kind::Close || (button && button->endsProgram));
    if (ends)
        Checkpoint();
    Write(*line);
}

// The script's reader runs a modal window's lines while the handler that
// showed it waits, within the `advance` that led there: that `advance` ends
// where the window opened.
void Recorder::ModalWaiting(const tk::Form&)
{
    CatchUp();
}

void Recorder::Checkpoint()
{
    CatchUp();
    Write("dump");
    Write("#= " + TraceText(Snapshot(program_, Now())));
}

void Recorder::Close()
{
    Write(std::string(RecordingEnd));
}

void Recorder::OnFailure(std::function<void()> failed)
{
    failed_ = std::move(failed);
    if (!failure_.empty() && failed_)
        failed_();
}

void Recorder::CatchUp()
{
    const std::int64_t now = Now();
    if (now > written_)
        Write(AdvanceLines(now - written_));
    written_ = now;
}

void Recorder::Write(const std::string& line)
{
    if (!failure_.empty())
        return;
    errno = 0;
    out_ << line << '\n';
    out_.flush();
    if (!out_) {
        const int reason = errno;
        failure_ = std::string("cannot write the recording") +
                   (reason ? std::string(": ") + std::strerror(reason) : "");
        if (failed_)
            failed_();
    }
}

}  // namespace replay
