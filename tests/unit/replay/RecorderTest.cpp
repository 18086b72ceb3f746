#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

#include "frontends/headless/replay/Driver.h"
#include "script/Recorder.h"
#include "script/RecordingFile.h"
#include "script/ScriptWriter.h"
#include "support/TempFolder.h"

using replay::Command;
using replay::InputLine;
using replay::ReadLine;
using replay::Verb;

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text, std::string_view prefix)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix))
            lines.push_back(line);
    }
    return lines;
}

// A game played by the headless driver from `script` in `folder`, written
// down by a recorder as it goes.
struct RecordedRun {
    std::string recording;
    std::string trace;
};

RecordedRun PlayRecorded(const std::string& script, const std::filesystem::path& folder)
{
    std::istringstream in(script);
    std::ostringstream trace;
    std::ostringstream recording;
    replay::Driver driver(folder.string(), in, trace);
    replay::Recorder recorder(recording, driver.Game());
    driver.Game().game.App().Observe(&recorder);
    std::string error;
    EXPECT_EQ(driver.Play(error), 0) << error;
    recorder.Close();
    return {recording.str(), trace.str()};
}

struct Replayed {
    int status = 0;
    std::string error;
    std::string trace;
};

Replayed ReplayWithStatus(const std::string& script, const std::filesystem::path& folder)
{
    std::istringstream in(script);
    std::ostringstream trace;
    replay::Driver driver(folder.string(), in, trace);
    Replayed replayed;
    replayed.status = driver.Play(replayed.error);
    replayed.trace = trace.str();
    return replayed;
}

std::string Replay(const std::string& script, const std::filesystem::path& folder)
{
    const Replayed replayed = ReplayWithStatus(script, folder);
    EXPECT_EQ(replayed.status, 0) << replayed.error;
    return replayed.trace;
}

const std::string Header = std::string(replay::RecordingHeader) + "\n";
const std::string Closing = std::string(replay::RecordingEnd) + "\n";

}  // namespace

// A whole game saved through both score windows, input the windows refuse,
// then a resize and a new frame, then the close box: the recording
// replays to the very snapshot it holds and leaves the same table.
TEST(Recorder, AWholeGameRecordedReplaysToItsSnapshotAndTable)
{
    std::ifstream scenario(std::filesystem::path(KAVREL_SCENARIOS_DIR) / "whole_game.txt");
    std::string script((std::istreambuf_iterator<char>(scenario)), std::istreambuf_iterator<char>());
    script = "frame 120 765\n" + script + "resize 12000 8000\nadvance 25\nframe 60 900\nadvance 40\nclose\nclick\n";

    const std::filesystem::path played = MakeTempFolder();
    const std::filesystem::path replayed = MakeTempFolder();
    const RecordedRun run = PlayRecorded(script, played);
    const std::string again = Replay(run.recording, replayed);

    EXPECT_TRUE(run.recording.starts_with(Header + "frame 120 765\n")) << run.recording.substr(0, 80);
    EXPECT_TRUE(run.recording.ends_with("\nclose\n" + Closing));
    EXPECT_EQ(Lines(run.recording, "#= ").size(), 1u);
    const std::vector<std::string> dumps = Lines(again, R"({"event":"dump")");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ("#= " + dumps.front(), Lines(run.recording, "#= ").front());
    EXPECT_EQ(ReadFile(played / "score.dat"), ReadFile(replayed / "score.dat"));
    EXPECT_FALSE(ReadFile(played / "score.dat").empty());
    // Input refused while a modal window was open never reaches the script.
    EXPECT_EQ(Lines(run.trace, R"({"event":"ignored")").size(), 4u);
    EXPECT_EQ(Lines(again, R"({"event":"ignored")").size(), 0u);
    EXPECT_EQ(Lines(run.recording, "button CmdReplay").size(), 1u);
    std::filesystem::remove_all(played);
    std::filesystem::remove_all(replayed);
}

// The game's Exit button ends the program too: the snapshot comes before it.
TEST(Recorder, TheExitButtonIsPrecededByTheSnapshot)
{
    const std::filesystem::path folder = MakeTempFolder();
    std::istringstream in("advance 30\n");
    std::ostringstream trace;
    std::ostringstream recording;
    replay::Driver driver(folder.string(), in, trace);
    replay::Recorder recorder(recording, driver.Game());
    driver.Game().game.App().Observe(&recorder);
    std::string error;
    ASSERT_EQ(driver.Play(error), 0);
    driver.Game().game.CmdExit.Visible(true);
    driver.Game().game.Frame1.Visible(true);
    ASSERT_TRUE(driver.Game().game.App().PressButton(driver.Game().game.CmdExit));
    const std::vector<std::string> lines = Lines(recording.str(), "");
    ASSERT_EQ(lines.size(), 7u) << recording.str();
    EXPECT_EQ(lines[0], replay::RecordingHeader);
    EXPECT_EQ(lines[1], "frame 120 765");
    EXPECT_EQ(lines[2], "resize 9510 6180");
    EXPECT_EQ(lines[3], "advance 30");
    EXPECT_EQ(lines[4], "dump");
    EXPECT_TRUE(lines[5].starts_with(R"(#= {"event":"dump","t":30,)")) << lines[5];
    EXPECT_EQ(lines[6], "button CmdExit");
    std::filesystem::remove_all(folder);
}

// A recording is whole only with its closing line: one cut short anywhere,
// even where what is left reads as another command (`advance 1` of
// `advance 10`) or after the program's last input, and one with a line
// after its end, are refused; a hand-written script needs no closing line.
TEST(Recorder, ARecordingCutShortIsRefused)
{
    const std::filesystem::path played = MakeTempFolder();
    const std::string whole = PlayRecorded("advance 10\nkeydown 39\nadvance 10\nclose\n", played).recording;
    auto upTo = [&whole](std::string_view text) { return whole.substr(0, whole.find(text) + text.size()); };
    struct Case {
        std::string script;
        std::string error;
    };
    const Case cases[] = {
        {whole, ""},
        {whole.substr(0, whole.size() - 1), ""},
        {upTo("advance 1"), "line 5: the recording is cut short, without its '# end of recording' line"},
        {upTo("dump\n"), "line 8: the recording is cut short, without its '# end of recording' line"},
        {upTo("close\n"), "line 10: the recording is cut short, without its '# end of recording' line"},
        {Header, "line 2: the recording is cut short, without its '# end of recording' line"},
        {whole + "\n", "line 11: a line after the end of the recording"},
        {whole + "click\n", "line 11: a line after the end of the recording"},
        {whole.substr(Header.size()), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::filesystem::path folder = MakeTempFolder();
        const Replayed replayed = ReplayWithStatus(c.script, folder);
        EXPECT_EQ(replayed.status, c.error.empty() ? 0 : 2);
        EXPECT_EQ(replayed.error, c.error);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::remove_all(played);
}

// A disk that fills up mid-line: the file keeps the whole lines before it
// and no closing line, so what is left is refused as cut short, never read
// as a shorter game.
TEST(Recorder, ARecordingThatCannotBeWrittenKeepsWholeLinesOnly)
{
    const std::filesystem::path folder = MakeTempFolder();
    const std::string script = "advance 10\nkeydown 39\nadvance 10\nclose\n";
    const std::string whole = PlayRecorded(script, folder).recording;
    // The file size limit stands for the full disk: a write is cut where
    // the limit falls, the next one fails.
    constexpr rlim_t Limit = 150;
    ASSERT_GT(whole.size(), Limit);
    ASSERT_NE(whole[Limit - 1], '\n');
    const auto ignored = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    std::string failure;
    {
        replay::RecordingFile file((folder / "game.txt").string(), false, {});
        std::istringstream in(script);
        std::ostringstream trace;
        replay::Driver driver((folder / "app").string(), in, trace);
        rlimit small = old;
        small.rlim_cur = Limit;
        ::setrlimit(RLIMIT_FSIZE, &small);
        replay::Recorder recorder(file.Stream(), driver.Game());
        driver.Game().game.App().Observe(&recorder);
        std::string error;
        EXPECT_EQ(driver.Play(error), 0) << error;
        recorder.Close();
        ::setrlimit(RLIMIT_FSIZE, &old);
        failure = recorder.Failure();
    }
    std::signal(SIGXFSZ, ignored);
    EXPECT_EQ(failure, "cannot write the recording: File too large");
    const std::string kept = ReadFile(folder / "game.txt");
    EXPECT_LT(kept.size(), Limit);
    EXPECT_TRUE(kept.ends_with('\n')) << kept;
    EXPECT_TRUE(whole.starts_with(kept)) << kept;
    const Replayed replayed = ReplayWithStatus(kept, folder);
    EXPECT_EQ(replayed.status, 2);
    EXPECT_TRUE(replayed.error.ends_with("the recording is cut short, without its '# end of recording' line"))
        << replayed.error;
    std::filesystem::remove_all(folder);
}

// Every input a script can hold reads back as the same command, numbers
// exact; a long wait is split at the most a line may hold.
TEST(ScriptWriter, LinesReadBackAsTheSameCommand)
{
    using Kind = tk::Input::Kind;
    struct Case {
        tk::Input input;
        std::string_view line;
    };
    const Case cases[] = {
        {{.kind = Kind::KeyDown, .code = 37}, "keydown 37"},
        {{.kind = Kind::KeyPress, .code = 13}, "keypress 13"},
        {{.kind = Kind::MouseMove, .x = 4612.5f, .y = -111.5f}, "mousemove 4612.5 -111.5"},
        {{.kind = Kind::MouseMove, .x = 0.1f, .y = 3e9f}, "mousemove 0.1 3000000000"},
        {{.kind = Kind::MouseMove, .x = 1e-7f, .y = 16.6666f}, "mousemove 0.0000001 16.6666"},
        {{.kind = Kind::Click}, "click"},
        {{.kind = Kind::Menu, .name = "mnuABT"}, "menu mnuABT"},
        {{.kind = Kind::Button, .name = "CmdSave"}, "button CmdSave"},
        {{.kind = Kind::Type, .text = " Zoë  😀 "}, "type  Zoë  😀 "},
        {{.kind = Kind::Type, .text = ""}, "type "},
        {{.kind = Kind::Close}, "close"},
        {{.kind = Kind::Resize, .x = 12000, .y = 8715}, "resize 12000 8715"},
        {{.kind = Kind::Frame, .x = 0, .y = 285}, "frame 0 285"},
    };
    for (const Case& c : cases) {
        const std::optional<std::string> line = InputLine(c.input, true);
        ASSERT_TRUE(line.has_value()) << c.line;
        EXPECT_EQ(*line, c.line);
        const std::optional<Command> command = ReadLine(*line);
        ASSERT_TRUE(command.has_value()) << *line;
        if (c.input.kind == Kind::MouseMove) {
            EXPECT_EQ(command->x, c.input.x) << *line;
            EXPECT_EQ(command->y, c.input.y) << *line;
        }
        if (c.input.kind == Kind::Type) {
            EXPECT_EQ(command->text, c.input.text);
        }
    }
    EXPECT_EQ(replay::AdvanceLines(4294967300), "advance 2147483647\nadvance 2147483647\nadvance 6");
    EXPECT_EQ(replay::AdvanceLines(0), "");
}

// A modal window's own keys, clicks and sizes have no command: no handler
// of theirs takes them. Its buttons, text and close box do.
TEST(ScriptWriter, AModalWindowKeepsOnlyItsButtonsTextAndCloseBox)
{
    using Kind = tk::Input::Kind;
    for (Kind kind :
         {Kind::KeyDown, Kind::KeyPress, Kind::MouseMove, Kind::Click, Kind::Menu, Kind::Resize, Kind::Frame})
        EXPECT_FALSE(InputLine({.kind = kind}, false).has_value()) << static_cast<int>(kind);
    EXPECT_EQ(InputLine({.kind = Kind::Button, .name = "Command1"}, false), "button Command1");
    EXPECT_EQ(InputLine({.kind = Kind::Type, .text = "Ann"}, false), "type Ann");
    EXPECT_EQ(InputLine({.kind = Kind::Close}, false), "close");
}
