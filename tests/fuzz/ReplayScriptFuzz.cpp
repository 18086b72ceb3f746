// kavrel-replay over any script at all.
//
// Input: the script text. Every line is either run or refused with
// "line N: reason"; the line refused is the first that cannot be read (one
// longer than a line may be among them), and nothing stops the script before
// it but the end of the program. A recording (its first line says so) is
// refused after its last line when its closing line is missing, and at a
// line after its closing line. Every trace line is one event object, and the
// trace ends with "end" exactly when the program has ended.
//
// Scripts that ask for more than half a minute of virtual time are left out: a
// timer every 10 ms makes long advances slow without reaching anything new.

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "frontends/headless/replay/Driver.h"
#include "script/ScriptReader.h"

namespace {

constexpr std::uint64_t MostVirtualTime = 30'000;

// The script's lines as the driver splits them.
std::vector<std::string> Lines(const std::string& script)
{
    std::vector<std::string> lines;
    std::istringstream in(script);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string script(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> lines = Lines(script);

    auto withoutCr = [](std::string_view line) {
        return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
    };
    const bool recording = !lines.empty() && withoutCr(lines.front()) == replay::RecordingHeader;
    bool closed = false;
    std::optional<std::size_t> firstUnreadable;
    std::string reason;
    std::uint64_t virtualTime = 0;
    for (std::size_t i = 0; i < lines.size() && !firstUnreadable; ++i) {
        if (lines[i].size() > replay::MaxLineBytes || closed) {
            firstUnreadable = i;
            reason = closed ? "a line after the end of the recording"
                            : "the line is too long (over " + std::to_string(replay::MaxLineBytes) + " bytes)";
            break;
        }
        closed = recording && withoutCr(lines[i]) == replay::RecordingEnd;
        try {
            const std::optional<replay::Command> command = replay::ReadLine(lines[i]);
            if (command && command->verb == replay::Verb::Advance) {
                if (command->milliseconds > MostVirtualTime - virtualTime)
                    return 0;
                virtualTime += command->milliseconds;
            }
        } catch (const replay::ScriptError& error) {
            firstUnreadable = i;
            reason = error.what();
            fuzz::Require(!reason.empty(), "a line refused without a reason");
        }
    }

    if (recording && !closed && !firstUnreadable) {
        firstUnreadable = lines.size();
        reason = "the recording is cut short, without its '" + std::string(replay::RecordingEnd) + "' line";
    }

    fuzz::ClearScratchFolder();
    std::istringstream in(script);
    std::ostringstream trace;
    // As kavrel-replay runs it: a first `frame` gives the start frame.
    replay::Driver driver(fuzz::ScratchFolder().string(), in, trace);
    std::string error;
    const int status = driver.Play(error);
    const bool ended = driver.Game().game.App().Ended();

    if (status == 2) {
        fuzz::Require(firstUnreadable.has_value(), "refused a script whose every line reads: " + error);
        fuzz::Require(error == "line " + std::to_string(*firstUnreadable + 1) + ": " + reason,
                      "refused with '" + error + "', not for its first unreadable line");
    } else {
        fuzz::Require(status == 0, "exit status " + std::to_string(status));
        fuzz::Require(!firstUnreadable || ended, "an unreadable line was passed over");
    }

    std::istringstream events(trace.str());
    std::string event;
    std::string last;
    while (std::getline(events, event)) {
        fuzz::Require(event.starts_with("{\"event\":\"") && event.ends_with("}"), "trace line " + event);
        last = event;
    }
    fuzz::Require((last == "{\"event\":\"end\"}") == ended, "the trace ends with 'end' unless the program goes on");
    return 0;
}
