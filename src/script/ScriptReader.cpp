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

[[noreturn]] void Fail(std::string_view verb, const std::string& reason)
{
    throw ScriptError(std::string(verb) + ": " + reason);
}

// Digits only, no sign, at most `limit`.
std::uint64_t Unsigned(std::string_view verb, std::string_view argName, std::string_view word, std::uint64_t limit)
{
    std::uint64_t value = 0;
    const bool digitsOnly = !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digitsOnly)
        Fail(verb, std::string(argName) + " must be an unsigned decimal integer, not '" + std::string(word) + "'");
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec == std::errc::result_out_of_range || value > limit)
        Fail(verb, std::string(argName) + " " + std::string(word) + " is above " + std::to_string(limit));
    return value;
}

// An optional minus sign, digits, and optionally a point followed by digits.
float Decimal(std::string_view verb, std::string_view argName, std::string_view word)
{
    float value = 0;
    const std::errc result = tk::ReadFixed(word, value);
    if (result == std::errc::invalid_argument)
        Fail(verb, std::string(argName) + " must be a decimal number, not '" + std::string(word) + "'");
    if (result != std::errc())
        Fail(verb, std::string(argName) + " " + std::string(word) + " is out of range");
    return value;
}

struct VerbInfo {
    std::string_view word;
    Verb verb;
    std::array<std::string_view, 2> args;  // names of the arguments, empty when unused
};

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
    if (line.ends_with('\r'))
        line.remove_suffix(1);
    if (line.starts_with('#') || line.find_first_not_of(" \t") == std::string_view::npos)
        return std::nullopt;

    const std::size_t wordStart = line.find_first_not_of(" \t");
    std::size_t wordEnd = line.find_first_of(" \t", wordStart);
    if (wordEnd == std::string_view::npos)
        wordEnd = line.size();
    const std::string_view word = line.substr(wordStart, wordEnd - wordStart);
    const std::string_view rest = line.substr(wordEnd);

    const VerbInfo* info = nullptr;
    for (const VerbInfo& candidate : Verbs) {
        if (candidate.word == word)
            info = &candidate;
    }
    if (!info)
        throw ScriptError("unknown command '" + std::string(word) + "'");

    Command command;
    command.verb = info->verb;
    command.line = std::string(line);

    // The text of `type` is the rest of the line after the one separator.
    if (info->verb == Verb::Type) {
        command.text = std::string(rest.empty() ? rest : rest.substr(1));
        if (!tk::IsUtf8(command.text))
            Fail(word, "TEXT is not UTF-8");
        return command;
    }

    const std::vector<std::string_view> args = SplitWords(rest);
    const std::size_t wanted = (info->args[0].empty() ? 0 : 1) + (info->args[1].empty() ? 0 : 1);
    if (args.size() < wanted)
        Fail(word, "missing argument " + std::string(info->args[args.size()]));
    if (args.size() > wanted)
        Fail(word, "extra argument '" + std::string(args[wanted]) + "'");

    switch (info->verb) {
    case Verb::Advance: command.milliseconds = Unsigned(word, "MS", args[0], MaxMilliseconds); break;
    case Verb::KeyDown:
    case Verb::KeyPress: command.code = static_cast<int>(Unsigned(word, "CODE", args[0], MaxCode)); break;
    case Verb::MouseMove:
        command.x = Decimal(word, "X", args[0]);
        command.y = Decimal(word, "Y", args[1]);
        break;
    case Verb::Resize:
        command.width = static_cast<std::uint32_t>(Unsigned(word, "W", args[0], MaxSize));
        command.height = static_cast<std::uint32_t>(Unsigned(word, "H", args[1], MaxSize));
        break;
    case Verb::Frame:
        command.width = static_cast<std::uint32_t>(Unsigned(word, "FW", args[0], MaxSize));
        command.height = static_cast<std::uint32_t>(Unsigned(word, "FH", args[1], MaxSize));
        break;
    case Verb::Menu:
        if (!FindScriptMenuItem(args[0]))
            Fail(word, "unknown menu item '" + std::string(args[0]) + "'");
        command.name = std::string(args[0]);
        break;
    case Verb::Button:
        if (!FindScriptButton(args[0]))
            Fail(word, "unknown button '" + std::string(args[0]) + "'");
        command.name = std::string(args[0]);
        break;
    default: break;
    }
    return command;
}

std::optional<Command> ScriptReader::Next()
{
    std::string line;
    errno = 0;
    while (std::getline(in_, line)) {
        ++lineNumber_;
        try {
            if (auto command = ReadLine(line))
                return command;
        } catch (const ScriptError& error) {
            throw ScriptError("line " + std::to_string(lineNumber_) + ": " + error.what());
        }
        errno = 0;
    }
    // A script that fails to read (a folder, a device error) is no script at
    // all past that point, never a short one that ran to its end.
    if (in_.bad()) {
        const int reason = errno;
        throw ScriptError("line " + std::to_string(lineNumber_ + 1) + ": the script cannot be read" +
                          (reason != 0 ? std::string(" (") + std::strerror(reason) + ")" : std::string()));
    }
    return std::nullopt;
}

std::vector<Command> ReadScript(std::istream& in)
{
    ScriptReader reader(in);
    std::vector<Command> commands;
    while (std::optional<Command> command = reader.Next())
        commands.push_back(std::move(*command));
    return commands;
}

}  // namespace replay
