#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace replay {

// The largest numbers a script line may hold.
inline constexpr std::uint64_t MaxMilliseconds = 2147483647;  // advance MS
inline constexpr std::uint64_t MaxCode = 65535;               // keydown, keypress CODE
inline constexpr std::uint64_t MaxSize = 2147483647;          // resize W H, frame FW FH
// The longest line, in bytes without its newline: far more than any command
// or a recording's snapshot needs, and a bound on what a line that never
// ends can take.
inline constexpr std::size_t MaxLineBytes = 8192;

// A recording's first line, which says that the script is one: a recording
// is whole only when its last line is RecordingEnd, so one cut short (a full
// disk, a killed game) is refused rather than read as a shorter game.
inline constexpr std::string_view RecordingHeader =
    "# kavrel recording: whole when it ends with \"# end of recording\"";
inline constexpr std::string_view RecordingEnd = "# end of recording";

enum class Verb { Advance, KeyDown, KeyPress, MouseMove, Click, Menu, Button, Type, Close, Resize, Frame, Dump };

// One script line read into a command. Only the fields of its verb are set.
struct Command {
    Verb verb = Verb::Dump;
    std::uint64_t milliseconds = 0;       // advance
    int code = 0;                         // keydown, keypress
    float x = 0, y = 0;                   // mousemove
    std::string name;                     // menu, button
    std::string text;                     // type
    std::uint32_t width = 0, height = 0;  // resize W H, frame FW FH
    // The line as written, trailing CR dropped: what an ignored input reports.
    std::string line;
};

// A line that cannot be read; what() is the reason.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one line (without its newline). Returns nothing for a line that is
// skipped (blank, white space only, or a comment); throws ScriptError for a
// line that cannot be read.
std::optional<Command> ReadLine(std::string_view line);

// Reads a script command by command, skipping blank and comment lines.
class ScriptReader {
public:
    explicit ScriptReader(std::istream& in);

    // The next command, or nothing at the end of the script. An unreadable
    // line, one longer than MaxLineBytes among them, throws ScriptError with
    // "line N: reason", and so does a recording without its closing line or
    // with a line after it.
    std::optional<Command> Next();

    // Whether the script is a recording (its first line is RecordingHeader).
    bool IsRecording() const { return recording_; }

private:
    // The next line without its newline, or nothing at the end of the input;
    // valid until the next call.
    std::optional<std::string_view> NextLine();

    std::istream& in_;
    std::uint64_t lineNumber_ = 0;
    std::vector<char> buffer_;
    bool recording_ = false;
    bool closed_ = false;
};

// Every command of a script, read to its end; throws ScriptError with
// "line N: reason" for the first line that cannot be read.
std::vector<Command> ReadScript(std::istream& in);

}  // namespace replay
