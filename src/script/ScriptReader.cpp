/*
 * Parses script text into Commands. ReadLine handles one line: it drops a CR, skips comments and
 * blank lines, finds the verb in the Verbs table, then either takes the rest of the line as it
 * stands (`type`) or splits it into words and checks their count and range. Its errors are
 * prefixed with the verb. ScriptReader reads lines through a fixed buffer, counts them and notes
 * the recording header and closing line. It adds the "line N: " prefix to errors. ReadScript
 * collects every command.
 */
#include "script/ScriptReader.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "script/ScriptControls.h"
#include "toolkit/Utf8.h"
#include "toolkit/compat/FloatText.h"

namespace replay {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::vector<std::string_view> SplitWords(std::string_view text)
{
    std::vector<std::string_view> words;
    std::size_t i = 0;
    // Runs of spaces and tabs of any length separate words, and leading or trailing blanks give no
    // empty word: "  3\t 4 " gives "3" and "4".
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    return words;
}

// This gives, for example, "mousemove: X must be a decimal number, not 'a'"; Next adds the line
// number in front.
[[noreturn]] void Fail(std::string_view verb, const std::string& reason)
{
    throw ScriptError(std::string(verb) + ": " + reason);
}

// How many characters of a word a reason shows before it is cut.
constexpr std::size_t ShownCharacters = 40;

// A word of the script as a reason shows it: the bytes that cannot be
// printed (control characters, bytes that are not UTF-8) as \xHH, a
// backslash doubled, and a long word cut with an ellipsis.
std::string Shown(std::string_view word)
{
    std::string shown;
    std::size_t characters = 0;
    // Counts code points, not bytes: a word of exactly 40 code points is shown whole, and a 41st
    // code point is replaced, with everything after it, by the ellipsis.
    for (std::size_t pos = 0; pos < word.size(); ++characters) {
        if (characters == ShownCharacters) {
            shown += "…";
            break;
        }
        const std::size_t start = pos;
        const char32_t cp = tk::NextCodePoint(word, pos);
        // Invalid UTF-8, C0 controls, DEL and the C1 range are escaped; whatever NextCodePoint
        // stepped over (start to pos) is what gets copied or escaped.
        const bool printable = cp != tk::NotUtf8 && cp >= 0x20 && !(cp >= 0x7F && cp <= 0x9F);
        if (cp == '\\') {
            shown += "\\\\";
        } else if (printable) {
            shown.append(word.substr(start, pos - start));
        } else {
            for (const char byte : word.substr(start, pos - start)) {
                constexpr std::string_view Hex = "0123456789ABCDEF";
                const auto value = static_cast<unsigned char>(byte);
                // For example, a tab byte shows as \x09: the high nibble, then the low nibble.
                shown += {'\\', 'x', Hex[value >> 4], Hex[value & 0xF]};
            }
        }
    }
    return shown;
}

std::string Quoted(std::string_view word)
{
    return "'" + Shown(word) + "'";
}

// Digits only, no sign, at most `limit`.
std::uint64_t Unsigned(std::string_view verb, std::string_view argName, std::string_view word, std::uint64_t limit)
{
    std::uint64_t value = 0;
    // Refuses "+5", "-1", "1.0" and an empty word before parsing; leading zeros pass, so "007"
    // reads as 7.
    const bool digitsOnly = !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digitsOnly)
        Fail(verb, std::string(argName) + " must be an unsigned decimal integer, not " + Quoted(word));
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // An overflow of uint64 and a value above the limit get the same reason: `advance 2147483648`
    // fails with "MS 2147483648 is above 2147483647".
    if (ec == std::errc::result_out_of_range || value > limit)
        Fail(verb, std::string(argName) + " " + Shown(word) + " is above " + std::to_string(limit));
    return value;
}

// An optional minus sign, digits, and optionally a point followed by digits.
float Decimal(std::string_view verb, std::string_view argName, std::string_view word)
{
    float value = 0;
    // Only invalid_argument counts as "not a number"; any other error from ReadFixed is reported
    // as out of range.
    const std::errc result = tk::ReadFixed(word, value);
    if (result == std::errc::invalid_argument)
        Fail(verb, std::string(argName) + " must be a decimal number, not " + Quoted(word));
    if (result != std::errc())
        Fail(verb, std::string(argName) + " " + Shown(word) + " is out of range");
    return value;
}

struct VerbInfo {
    std::string_view word;
    Verb verb;
    std::array<std::string_view, 2> args;  // names of the arguments, empty when unused
};

// One entry per Verb value. An empty first name means the verb takes no words; `type` lists none
// because its text is read whole instead.
constexpr std::array<VerbInfo, 12> Verbs{{
    {"advance", Verb::Advance, {"MS", ""}},
    {"keydown", Verb::KeyDown, {"CODE", ""}},
    {"keypress", Verb::KeyPress, {"CODE", ""}},
    {"mousemove", Verb::MouseMove, {"X", "Y"}},
    {"click", Verb::Click, {"", ""}},
    {"menu", Verb::Menu, {"NAME", ""}},
    {"button", Verb::Button, {"NAME", ""}},
    {"type", Verb::Type, {"", ""}},
    {"close", Verb::Close, {"", ""}},
    {"resize", Verb::Resize, {"W", "H"}},
    {"frame", Verb::Frame, {"FW", "FH"}},
    {"dump", Verb::Dump, {"", ""}},
}};

}  // namespace

std::optional<Command> ReadLine(std::string_view line)
{
    // Only one trailing CR is dropped, so CRLF scripts read like LF ones.
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    // A comment needs '#' as its very first byte; "  # note" is not skipped and fails as the
    // unknown command '#'. The recording's header and closing lines are skipped here as comments.
    if (line.starts_with('#') || line.find_first_not_of(" \t") == std::string_view::npos)
        return std::nullopt;

    const std::size_t wordStart = line.find_first_not_of(" \t");
    std::size_t wordEnd = line.find_first_of(" \t", wordStart);
    if (wordEnd == std::string_view::npos)
        wordEnd = line.size();
    const std::string_view word = line.substr(wordStart, wordEnd - wordStart);
    const std::string_view rest = line.substr(wordEnd);

    const VerbInfo* info = nullptr;
    // Verb words are unique, so finishing the loop without a break still finds at most one match.
    for (const VerbInfo& candidate : Verbs) {
        if (candidate.word == word)
            info = &candidate;
    }
    if (!info)
        throw ScriptError("unknown command " + Quoted(word));

    Command command;
    command.verb = info->verb;
    command.line = std::string(line);

    // The text of `type` is the rest of the line after the one separator.
    if (info->verb == Verb::Type) {
        // Exactly one separator is removed: "type  hi" gives " hi", "type" alone gives empty text,
        // and trailing blanks are kept.
        command.text = std::string(rest.empty() ? rest : rest.substr(1));
        if (!tk::IsUtf8(command.text))
            Fail(word, "TEXT is not UTF-8");
        return command;
    }

    const std::vector<std::string_view> args = SplitWords(rest);
    // For mousemove, wanted is 2; given one word, args[1] names the missing "Y". Since args.size()
    // < wanted ≤ 2, the index stays in range.
    const std::size_t wanted = (info->args[0].empty() ? 0 : 1) + (info->args[1].empty() ? 0 : 1);
    if (args.size() < wanted)
        Fail(word, "missing argument " + std::string(info->args[args.size()]));
    if (args.size() > wanted)
        Fail(word, "extra argument " + Quoted(args[wanted]));

    switch (info->verb) {
    case Verb::Advance: command.milliseconds = Unsigned(word, "MS", args[0], MaxMilliseconds); break;
    case Verb::KeyDown:
    // MaxCode keeps the value within int.
    case Verb::KeyPress: command.code = static_cast<int>(Unsigned(word, "CODE", args[0], MaxCode)); break;
    case Verb::MouseMove:
        command.x = Decimal(word, "X", args[0]);
        command.y = Decimal(word, "Y", args[1]);
        break;
    case Verb::Resize:
        // MaxSize fits in uint32, so the cast keeps the value.
        command.width = static_cast<std::uint32_t>(Unsigned(word, "W", args[0], MaxSize));
        command.height = static_cast<std::uint32_t>(Unsigned(word, "H", args[1], MaxSize));
        break;
    case Verb::Frame:
        command.width = static_cast<std::uint32_t>(Unsigned(word, "FW", args[0], MaxSize));
        command.height = static_cast<std::uint32_t>(Unsigned(word, "FH", args[1], MaxSize));
        break;
    case Verb::Menu:
        // Only the name is checked against the table here; whether the control can be used now is
        // decided when the command is delivered.
        if (!FindScriptMenuItem(args[0]))
            Fail(word, "unknown menu item " + Quoted(args[0]));
        command.name = std::string(args[0]);
        break;
    case Verb::Button:
        if (!FindScriptButton(args[0]))
            Fail(word, "unknown button " + Quoted(args[0]));
        command.name = std::string(args[0]);
        break;
    default: break;
    }
    return command;
}

// The buffer holds MaxLineBytes plus getline's terminating null, so a line of exactly MaxLineBytes
// bytes is read whole.
ScriptReader::ScriptReader(std::istream& in) : in_(in), buffer_(MaxLineBytes + 1) {}

std::optional<Command> ScriptReader::Next()
{
    while (const std::optional<std::string_view> line = NextLine()) {
        // The header and closing line are compared without a CR, so a recording with CRLF endings
        // is still recognised.
        const std::string_view bare = line->ends_with('\r') ? line->substr(0, line->size() - 1) : *line;
        // closed_ comes from the line before, so any line after the closing one is refused, even a
        // blank or a comment.
        if (closed_)
            throw ScriptError("line " + std::to_string(lineNumber_) + ": a line after the end of the recording");
        // The header counts only as the first line; the same text later is just a comment.
        if (lineNumber_ == 1 && bare == RecordingHeader)
            recording_ = true;
        // In a script that is not a recording, the closing text is an ordinary comment and ends
        // nothing.
        closed_ = recording_ && bare == RecordingEnd;
        try {
            if (auto command = ReadLine(*line))
                return command;
        } catch (const ScriptError& error) {
            throw ScriptError("line " + std::to_string(lineNumber_) + ": " + error.what());
        }
    }
    // Points at the line that should have followed the last one read.
    if (recording_ && !closed_)
        throw ScriptError("line " + std::to_string(lineNumber_ + 1) + ": the recording is cut short, without its '" +
                          std::string(RecordingEnd) + "' line");
    return std::nullopt;
}

std::optional<std::string_view> ScriptReader::NextLine()
{
    // Cleared so that a stale errno is never reported as the reason the read went bad.
    errno = 0;
    // At most one byte more than a line may hold, so a line that never ends
    // is refused at once rather than kept.
    in_.getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    const auto got = static_cast<std::size_t>(in_.gcount());
    // A script that fails to read (a folder, a device error) is no script at
    // all past that point, never a short one that ran to its end.
    if (in_.bad()) {
        const int reason = errno;
        throw ScriptError("line " + std::to_string(lineNumber_ + 1) + ": the script cannot be read" +
                          (reason != 0 ? std::string(" (") + std::strerror(reason) + ")" : std::string()));
    }
    // End of input only when nothing was read; a last line without a newline has got > 0 and is
    // still returned.
    if (in_.eof() && got == 0)
        return std::nullopt;
    ++lineNumber_;
    // Failing without end of input means getline filled the buffer before finding a newline.
    if (in_.fail() && !in_.eof())
        throw ScriptError("line " + std::to_string(lineNumber_) + ": the line is too long (over " +
                          std::to_string(MaxLineBytes) + " bytes)");
    // The newline is counted but not kept; the last line may lack one.
    return std::string_view(buffer_.data(), in_.eof() ? got : got - 1);
}

std::vector<Command> ReadScript(std::istream& in)
{
    ScriptReader reader(in);
    std::vector<Command> commands;
    // The first ScriptError propagates out of this loop, so the commands read before it are
    // dropped with the local vector.
    while (std::optional<Command> command = reader.Next())
        commands.push_back(std::move(*command));
    return commands;
}

}  // namespace replay
