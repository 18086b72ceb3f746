/*
 * Checks how ReadLine turns one line of a replay script into a Command, and how ScriptReader pulls
 * such lines from a stream. ReadLine returns no value for a blank or comment line and throws
 * ScriptError with a reason for a line it cannot read. ScriptReader::Next skips those empty
 * results, prefixes an error with the line's number and ends with no value at the end of input.
 * The tests also bound how far the reader reads into a line that is too long.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "script/ScriptReader.h"

using replay::Command;
using replay::ReadLine;
using replay::ScriptError;
using replay::Verb;
using namespace std::string_literals;

namespace {

// Returns the ScriptError message for `line`, or an empty string when the line is read or skipped;
// any other exception passes through to the test.
std::string ReasonFor(std::string_view line)
{
    try {
        ReadLine(line);
    } catch (const ScriptError& error) {
        return error.what();
    }
    return "";
}

std::string Repeated(std::string_view text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

}  // namespace

TEST(ScriptReader, ReadsEveryCommandWithItsArguments)
{
    // Fields left out of a row default to zero or empty, so each row also checks that the fields
    // its verb does not use stay zero in the Command.
    struct Case {
        std::string_view line;
        Verb verb;
        std::uint64_t milliseconds = 0;
        int code = 0;
        float x = 0, y = 0;
        std::string_view name = "";
        std::uint32_t width = 0, height = 0;
    };
    // The rows include the bounds each number may reach: 2147483647 for milliseconds and sizes,
    // 65535 for key codes, and leading zeros, as in "007", read as 7.
    const Case cases[] = {
        {"advance 10", Verb::Advance, 10},
        {"advance 0", Verb::Advance, 0},
        {"advance 007", Verb::Advance, 7},
        {"advance 2147483647", Verb::Advance, 2147483647},
        {"keydown 37", Verb::KeyDown, 0, 37},
        {"keypress 13", Verb::KeyPress, 0, 13},
        {"keydown 65535", Verb::KeyDown, 0, 65535},
        {"keypress 0", Verb::KeyPress, 0, 0},
        {"mousemove 4612.5 -12", Verb::MouseMove, 0, 0, 4612.5f, -12.0f},
        {"mousemove -0.25 3000000000", Verb::MouseMove, 0, 0, -0.25f, 3e9f},
        {"mousemove 0.1 7", Verb::MouseMove, 0, 0, 0.1f, 7.0f},
        {"click", Verb::Click},
        {"close", Verb::Close},
        {"dump", Verb::Dump},
        {"menu mnuMouse", Verb::Menu, 0, 0, 0, 0, "mnuMouse"},
        {"menu mnukey", Verb::Menu, 0, 0, 0, 0, "mnukey"},
        {"menu mnuHowToPlay", Verb::Menu, 0, 0, 0, 0, "mnuHowToPlay"},
        {"menu mnuABT", Verb::Menu, 0, 0, 0, 0, "mnuABT"},
        {"button CmdSave", Verb::Button, 0, 0, 0, 0, "CmdSave"},
        {"button CmdReplay", Verb::Button, 0, 0, 0, 0, "CmdReplay"},
        {"button CmdExit", Verb::Button, 0, 0, 0, 0, "CmdExit"},
        {"button Command1", Verb::Button, 0, 0, 0, 0, "Command1"},
        {"resize 9510 6180", Verb::Resize, 0, 0, 0, 0, "", 9510, 6180},
        {"resize 0 2147483647", Verb::Resize, 0, 0, 0, 0, "", 0, 2147483647},
        {"frame 120 765", Verb::Frame, 0, 0, 0, 0, "", 120, 765},
        {"frame 0 2147483647", Verb::Frame, 0, 0, 0, 0, "", 0, 2147483647},
        // White space is spaces and tabs, any amount of it.
        {"\tadvance \t 25  ", Verb::Advance, 25},
        {"mousemove\t1\t2", Verb::MouseMove, 0, 0, 1.0f, 2.0f},
        {"click\r", Verb::Click},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<Command> command = ReadLine(c.line);
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->verb, c.verb);
        EXPECT_EQ(command->milliseconds, c.milliseconds);
        EXPECT_EQ(command->code, c.code);
        EXPECT_EQ(command->x, c.x);
        EXPECT_EQ(command->y, c.y);
        EXPECT_EQ(command->name, c.name);
        EXPECT_EQ(command->width, c.width);
        EXPECT_EQ(command->height, c.height);
    }
}

// The command keeps the line's own spacing for tracing and drops only the trailing carriage return
// of a CRLF file.
TEST(ScriptReader, KeepsTheLineAsWrittenWithoutItsCarriageReturn)
{
    EXPECT_EQ(ReadLine("  keydown   37 \r")->line, "  keydown   37 ");
    EXPECT_EQ(ReadLine("button CmdSave")->line, "button CmdSave");
}

// Only the one space after "type" is a separator; all that follows, spaces, tabs and a '#', is the
// text, and "type" alone gives empty text.
TEST(ScriptReader, TypeTakesTheRestOfTheLineExactly)
{
    struct Case {
        std::string_view line;
        std::string_view text;
    };
    for (auto [line, text] :
         {Case{"type Ann", "Ann"}, Case{"type  two  spaces ", " two  spaces "}, Case{"type", ""}, Case{"type ", ""},
          Case{"type Ann\r", "Ann"}, Case{"type ab\tc d e f g h i j k", "ab\tc d e f g h i j k"},
          Case{"type Zoë 😀", "Zoë 😀"}, Case{"type # not a comment", "# not a comment"}}) {
        SCOPED_TRACE(line);
        const std::optional<Command> command = ReadLine(line);
        ASSERT_TRUE(command.has_value());
        EXPECT_EQ(command->verb, Verb::Type);
        EXPECT_EQ(command->text, text);
    }
}

// A comment is a '#' in the very first column; lines that are empty, white space only or a lone
// carriage return also give no command.
TEST(ScriptReader, SkipsBlankLinesAndComments)
{
    for (std::string_view line : {"", "   ", "\t \t", "\r", "  \r", "#", "# advance 10", "#bogus words"})
        EXPECT_FALSE(ReadLine(line).has_value()) << '"' << line << '"';
}

// Command words and menu or button names are case sensitive, numbers take no sign, exponent, hex
// or bare point, and a too-large number is reported with its own digits rather than as unreadable.
TEST(ScriptReader, RejectsUnreadableLinesWithAReason)
{
    struct Case {
        std::string_view line;
        std::string_view reason;
    };
    const Case cases[] = {
        {"jump", "unknown command 'jump'"},
        {"Advance 10", "unknown command 'Advance'"},
        {"typed x", "unknown command 'typed'"},
        {"  # indented is no comment", "unknown command '#'"},
        {"advance", "advance: missing argument MS"},
        {"advance 10 20", "advance: extra argument '20'"},
        {"advance -1", "advance: MS must be an unsigned decimal integer, not '-1'"},
        {"advance +1", "advance: MS must be an unsigned decimal integer, not '+1'"},
        {"advance 1.5", "advance: MS must be an unsigned decimal integer, not '1.5'"},
        {"advance 10ms", "advance: MS must be an unsigned decimal integer, not '10ms'"},
        {"advance 2147483648", "advance: MS 2147483648 is above 2147483647"},
        {"advance 9223372036854775807", "advance: MS 9223372036854775807 is above 2147483647"},
        {"advance 99999999999999999999999", "advance: MS 99999999999999999999999 is above 2147483647"},
        {"keydown", "keydown: missing argument CODE"},
        {"keydown 65536", "keydown: CODE 65536 is above 65535"},
        {"keypress 0x0d", "keypress: CODE must be an unsigned decimal integer, not '0x0d'"},
        {"keypress 13 13", "keypress: extra argument '13'"},
        {"mousemove 10", "mousemove: missing argument Y"},
        {"mousemove", "mousemove: missing argument X"},
        {"mousemove 1 2 3", "mousemove: extra argument '3'"},
        {"mousemove 1. 2", "mousemove: X must be a decimal number, not '1.'"},
        {"mousemove .5 2", "mousemove: X must be a decimal number, not '.5'"},
        {"mousemove 1 +2", "mousemove: Y must be a decimal number, not '+2'"},
        {"mousemove 1e3 2", "mousemove: X must be a decimal number, not '1e3'"},
        {"mousemove 1 --2", "mousemove: Y must be a decimal number, not '--2'"},
        {"mousemove - 2", "mousemove: X must be a decimal number, not '-'"},
        {"mousemove 1,5 2", "mousemove: X must be a decimal number, not '1,5'"},
        {"mousemove 1000000000000000000000000000000000000000 2",
         "mousemove: X 1000000000000000000000000000000000000000 is out of range"},
        {"click now", "click: extra argument 'now'"},
        {"close 1", "close: extra argument '1'"},
        {"dump all", "dump: extra argument 'all'"},
        {"menu", "menu: missing argument NAME"},
        {"menu mnuHelp", "menu: unknown menu item 'mnuHelp'"},
        {"menu mnumouse", "menu: unknown menu item 'mnumouse'"},
        {"menu mnuMouse mnukey", "menu: extra argument 'mnukey'"},
        {"button", "button: missing argument NAME"},
        {"button OK", "button: unknown button 'OK'"},
        {"button Command2", "button: unknown button 'Command2'"},
        {"resize 100", "resize: missing argument H"},
        {"resize 100 2147483648", "resize: H 2147483648 is above 2147483647"},
        {"resize -100 100", "resize: W must be an unsigned decimal integer, not '-100'"},
        {"resize 100.5 100", "resize: W must be an unsigned decimal integer, not '100.5'"},
        {"frame 120", "frame: missing argument FH"},
        {"frame 120 765 0", "frame: extra argument '0'"},
        {"frame 2147483648 765", "frame: FW 2147483648 is above 2147483647"},
        {"frame 120 -765", "frame: FH must be an unsigned decimal integer, not '-765'"},
        {"frame 120.5 765", "frame: FW must be an unsigned decimal integer, not '120.5'"},
        {"type \xFF", "type: TEXT is not UTF-8"},
        {"type caf\xC3", "type: TEXT is not UTF-8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReasonFor(c.line), c.reason) << c.line;
}

// A reason shows the word whole: what cannot be printed is escaped, so a NUL
// or an escape sequence neither cuts the message nor reaches the terminal,
// and a long word is cut with an ellipsis.
TEST(ScriptReader, ShowsEveryByteOfAWordAndCutsALongOne)
{
    struct Case {
        std::string line;
        std::string reason;
    };
    // A byte that cannot be printed is shown as \x with two upper-case hex digits, a backslash in
    // the word is doubled so it cannot be taken for an escape, and valid UTF-8 letters stay as
    // they are. The cut counts bytes of the word, not of the escaped text: 41 NULs show as 40
    // escapes and an ellipsis.
    const Case cases[] = {
        {"advance 1\0002"s, "advance: MS must be an unsigned decimal integer, not '1\\x002'"},
        {"jump\x01"s, "unknown command 'jump\\x01'"},
        {"click \x1B[31mred"s, "click: extra argument '\\x1B[31mred'"},
        {"menu caf\xC3"s, "menu: unknown menu item 'caf\\xC3'"},
        {"menu \xC2\x85\x7F"s, "menu: unknown menu item '\\xC2\\x85\\x7F'"},
        {"button a\\x01"s, "button: unknown button 'a\\\\x01'"},
        {"menu Zoë😀"s, "menu: unknown menu item 'Zoë😀'"},
        {"menu " + std::string(40, 'm'), "menu: unknown menu item '" + std::string(40, 'm') + "'"},
        {"menu " + std::string(1000000, 'm'), "menu: unknown menu item '" + std::string(40, 'm') + "\u2026'"},
        {"frame 1 2 " + std::string(41, '\0'), "frame: extra argument '" + Repeated("\\x00", 40) + "\u2026'"},
        {"advance " + std::string(50, '9'), "advance: MS " + std::string(40, '9') + "\u2026 is above 2147483647"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReasonFor(c.line), c.reason) << c.reason;
}

TEST(ScriptReader, NumbersLinesFromOneCountingSkippedLines)
{
    std::istringstream script("# a comment\n\nadvance 10\r\n  \nclick\ndump 1\nclick\n");
    replay::ScriptReader reader(script);
    EXPECT_EQ(reader.Next()->verb, Verb::Advance);
    EXPECT_EQ(reader.Next()->verb, Verb::Click);
    try {
        reader.Next();
        FAIL() << "line 6 should be unreadable";
    } catch (const ScriptError& error) {
        EXPECT_STREQ(error.what(), "line 6: dump: extra argument '1'");
    }
}

// An endless run of bytes without a newline, counting what it gave.
class Endless : public std::streambuf {
public:
    // Total bytes handed to the stream, used to show the reader stops early.
    std::size_t given = 0;

protected:
    // Refills from the same block every time and never reports end of input, so a reader that
    // waited for a newline would never stop.
    int_type underflow() override
    {
        setg(block_, block_, block_ + sizeof block_);
        given += sizeof block_;
        // Returns the first byte of the new block without consuming it, as underflow must.
        return traits_type::to_int_type(block_[0]);
    }

private:
    // Zero-filled, so every byte is NUL and none is a newline.
    char block_[4096] = {};
};

TEST(ScriptReader, RefusesALineLongerThanAnyCommandNeedsAtOnce)
{
    // A line of exactly MaxLineBytes bytes: 5 bytes of "type " plus MaxLineBytes - 5 x's; with the
    // 8192 in the error message below that is 5 + 8187 = 8192, the most accepted.
    const std::string longest = "type " + std::string(replay::MaxLineBytes - 5, 'x');
    // The second copy gets one more byte, "y", making it one over the limit; the closing click is
    // never reached.
    std::istringstream script("click\n" + longest + "\n" + longest + "y\nclick\n");
    replay::ScriptReader reader(script);
    EXPECT_EQ(reader.Next()->verb, Verb::Click);
    EXPECT_EQ(reader.Next()->text.size(), replay::MaxLineBytes - 5) << "the longest line is read";
    try {
        reader.Next();
        FAIL() << "line 3 is one byte too long";
    } catch (const ScriptError& error) {
        EXPECT_STREQ(error.what(), "line 3: the line is too long (over 8192 bytes)");
    }

    Endless zeros;
    std::istream endless(&zeros);
    replay::ScriptReader endlessReader(endless);
    EXPECT_THROW(endlessReader.Next(), ScriptError);
    // The reader may overshoot the limit by at most one 4096-byte block, proving it checks the
    // length while reading instead of after the whole line.
    EXPECT_LE(zeros.given, replay::MaxLineBytes + 4096) << "read on past the limit";
}

TEST(ScriptReader, ReadsALastLineWithoutNewlineThenEnds)
{
    std::istringstream script("click\nkeydown 39");
    replay::ScriptReader reader(script);
    EXPECT_EQ(reader.Next()->verb, Verb::Click);
    EXPECT_EQ(reader.Next()->code, 39);
    // After a last line with no newline, the next call gives no value, marking the end of the
    // script.
    EXPECT_FALSE(reader.Next().has_value());
}
