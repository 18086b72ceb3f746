/*
 * Builds the text of script lines from the program's time and inputs, in the forms ReadLine
 * parses. Long waits are split into several advance lines, sizes are rounded to whole twips, and
 * each input becomes a line chosen by its kind and by whether the main window took it.
 */
#include "script/ScriptWriter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "script/ScriptReader.h"
#include "toolkit/compat/FloatText.h"

namespace replay {

namespace {

// A size in twips as the whole number a script holds. Real windows are
// whole pixels, so their twips are whole too.
std::string Whole(tk::Single value)
{
    // Rounded, then held to 0 through MaxSize: 1234.6 gives "1235" and -3 gives "0", so the
    // reader's limit on sizes accepts it.
    const double clamped = std::clamp(std::round(static_cast<double>(value)), 0.0, static_cast<double>(MaxSize));
    return std::to_string(static_cast<std::uint64_t>(clamped));
}

}  // namespace

std::string AdvanceLines(std::int64_t milliseconds)
{
    std::string lines;
    // For example, 5000000000 gives two lines of "advance 2147483647" and one of "advance
    // 705032706", joined by newlines with none at the end; zero or a negative value gives an empty
    // string.
    while (milliseconds > 0) {
        const std::int64_t step = std::min<std::int64_t>(milliseconds, static_cast<std::int64_t>(MaxMilliseconds));
        if (!lines.empty())
            lines += '\n';
        lines += "advance " + std::to_string(step);
        milliseconds -= step;
    }
    return lines;
}

std::string FrameLine(tk::Single width, tk::Single height)
{
    return "frame " + Whole(width) + " " + Whole(height);
}

std::optional<std::string> InputLine(const tk::Input& input, bool mainWindow)
{
    using Kind = tk::Input::Kind;
    // Button, type and close lines are written whatever window took the input; every other kind is
    // written only for the main window and otherwise gives nothing.
    switch (input.kind) {
    case Kind::Button: return "button " + input.name;
    // The reader removes exactly the one space after `type`, so leading spaces in the text survive
    // a round trip.
    case Kind::Type: return "type " + input.text;
    case Kind::Close: return "close";
    default: break;
    }
    if (!mainWindow)
        return std::nullopt;
    switch (input.kind) {
    case Kind::KeyDown: return "keydown " + std::to_string(input.code);
    case Kind::KeyPress: return "keypress " + std::to_string(input.code);
    case Kind::MouseMove: return "mousemove " + tk::ShortestFixedText(input.x) + " " + tk::ShortestFixedText(input.y);
    case Kind::Click: return "click";
    case Kind::Menu: return "menu " + input.name;
    case Kind::Resize: return "resize " + Whole(input.x) + " " + Whole(input.y);
    case Kind::Frame: return FrameLine(input.x, input.y);
    default: break;
    }
    return std::nullopt;
}

}  // namespace replay
