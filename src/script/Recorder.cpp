#include "script/Recorder.h"

#include <cerrno>
#include <cstring>

#include "game/Program.h"
#include "script/Json.h"
#include "script/ScriptWriter.h"
#include "script/Snapshot.h"

namespace replay {

Recorder::Recorder(std::ostream& out, const Program& program, std::function<std::int64_t()> now)
    : out_(out), program_(program), now_(std::move(now)), written_(now_())
{
}

void Recorder::WindowCreated(const tk::Form& form)
{
    Write(FrameLine(form.FrameWidth(), form.FrameHeight()));
}

void Recorder::InputTaken(const tk::Input& input)
{
    const bool mainWindow = input.form == &program_.game;
    const std::optional<std::string> line = InputLine(input, mainWindow);
    if (!line)
        return;
    CatchUp();
    const bool ends = mainWindow && (input.kind == tk::Input::Kind::Close ||
                                     (input.kind == tk::Input::Kind::Button && input.name == "CmdExit"));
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
    Write("#= " + TraceText(Snapshot(program_, now_())));
}

void Recorder::CatchUp()
{
    const std::int64_t now = now_();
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
    }
}

}  // namespace replay
