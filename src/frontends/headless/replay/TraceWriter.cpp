/*
 * Turns what the headless game does into trace events, one JSON object a line. Every event passes
 * through Write, which stops for good at the first failed output and keeps the reason.
 */
#include "frontends/headless/replay/TraceWriter.h"

#include <cerrno>
#include <cstring>

#include "common/SoundEffects.h"

namespace replay {

namespace {

Json Event(std::string_view name)
{
    return Json{{"event", name}};
}

std::string_view IconName(tk::MsgBoxIcon icon)
{
    switch (icon) {
    case tk::MsgBoxIcon::Information: return "information";
    case tk::MsgBoxIcon::Critical: return "critical";
    // None, like any value not named here, is written as "none".
    case tk::MsgBoxIcon::None: break;
    }
    return "none";
}

}  // namespace

// Each event goes out whole at once, so that a reader of a pipe sees it as
// it happens and a full or closed output is noticed at the event it lost.
void TraceWriter::Write(const Json& event)
{
    if (!failure_.empty())
        return;
    // errno is cleared first so that a reason is added only when the failed write set one;
    // otherwise the message stays bare.
    errno = 0;
    out_ << TraceText(event) << '\n';
    out_.flush();
    if (!out_) {
        const int reason = errno;
        failure_ = std::string("cannot write the trace") +
                   (reason != 0 ? std::string(": ") + std::strerror(reason) : "");
    }
}

void TraceWriter::Sound(std::string_view path)
{
    // Only the file name is matched: ".../Mystery1.wav" is entry 1 and gives effect 1. A name not
    // in the list gives a null effect, though the file is still named.
    const std::size_t slash = path.find_last_of('/');
    const std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    Json event = Event("sound");
    std::size_t effect = 0;
    while (effect < SoundEffectFiles.size() && SoundEffectFiles[effect] != file)
        ++effect;
    event["effect"] = effect < SoundEffectFiles.size() ? Json(effect) : Json(nullptr);
    event["file"] = file;
    Write(event);
}

void TraceWriter::MessageBox(const tk::MessageBoxRequest& request)
{
    Json event = Event("msgbox");
    event["title"] = request.Title;
    event["text"] = request.Prompt;
    event["icon"] = IconName(request.Icon);
    Write(event);
}

void TraceWriter::Ignored(std::string_view line)
{
    Json event = Event("ignored");
    event["command"] = line;
    Write(event);
}

void TraceWriter::Error(const tk::RuntimeError& error)
{
    Json event = Event("error");
    event["number"] = error.Number();
    event["text"] = error.Description();
    Write(event);
}

void TraceWriter::End()
{
    Write(Event("end"));
}

}  // namespace replay
