/*
 * Tests the headless replay Driver, which reads script commands from one stream, plays them on a
 * game in an application folder and writes trace lines to another stream. Play returns a status
 * that these tests pin down: 0 when the script runs out, 1 when the trace cannot be written, and 2
 * when a script line is unknown or cannot be read, with error set to the message. Most tests first
 * put the game one frame step from its end, so that the save button opens the name-entry window.
 * They then check which commands the open windows take and which ones the trace reports as
 * ignored.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>

#include "frontends/headless/replay/Driver.h"
#include "support/TempFolder.h"

namespace {

// A driver over a fresh application folder with the game started, whose
// state a test may set up before the script plays.
class DriverTest : public ::testing::Test {
protected:
    // Start runs in the constructor, so each test's script plays on a game already started.
    DriverTest() { driver.Start(); }
    ~DriverTest() override { std::filesystem::remove_all(folder); }

    // Puts the game one frame step away from its end.
    void LastTargetOfLastStageHit()
    {
        driver.Game().game.Stage = 8;
        driver.Game().game.HitCount = 11;
    }

    int Play(const std::string& text)
    {
        // clear resets the stream's end-of-file state left by an earlier Play before the new text
        // is set.
        script.clear();
        script.str(text);
        return driver.Play(error);
    }

    std::vector<std::string> TraceLines() const
    {
        std::vector<std::string> lines;
        std::istringstream in(trace.str());
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::filesystem::path folder = MakeTempFolder();
    std::istringstream script;
    std::ostringstream trace;
    // Declared after folder, script and trace, so those are built before the driver is given them.
    replay::Driver driver{folder.string(), script, trace};
    std::string error;
};

// Takes every character and then reports the output as full.
class FullOutput : public std::streambuf {
protected:
    int_type overflow(int_type) override { return traits_type::eof(); }
};

}  // namespace

TEST_F(DriverTest, AdvanceWithNoTimerEnabledCostsNoTimeHoweverLong)
{
    // With the game ended no timer runs, so an advance only moves the clock. The first 10 ms plus
    // 1000 advances of 2147483647 ms give 2147483647010, well beyond 32-bit range.
    LastTargetOfLastStageHit();
    ASSERT_EQ(Play("advance 10\n"), 0);
    ASSERT_FALSE(driver.Game().game.Timer1.Enabled()) << "the game has ended: no timer runs";
    std::string script;
    for (int i = 0; i < 1000; ++i)
        script += "advance 2147483647\n";
    // The trace is emptied so the search sees only this run's dump.
    trace.str("");
    EXPECT_EQ(Play(script + "dump\n"), 0);
    EXPECT_NE(trace.str().find("\"t\":2147483647010,"), std::string::npos) << trace.str().substr(0, 80);
}

TEST(Driver, ATraceThatCannotBeWrittenStopsTheRunWithStatus1)
{
    const std::filesystem::path folder = MakeTempFolder();
    std::istringstream script("dump\nresize 3000 2000\ndump\n");
    FullOutput full;
    std::ostream trace(&full);
    // Every write to the trace fails, so the first dump is lost. The resize after it must not run,
    // which leaves the client width at 9510.
    replay::Driver driver(folder.string(), script, trace);
    driver.Start();
    std::string error;
    EXPECT_EQ(driver.Play(error), 1);
    EXPECT_TRUE(error.starts_with("cannot write the trace")) << error;
    EXPECT_EQ(driver.Game().game.ScaleWidth(), 9510) << "nothing after the lost event runs";
    std::filesystem::remove_all(folder);
}

TEST(Driver, AScriptThatFailsToReadIsUnreadableAtItsFirstLine)
{
    const std::filesystem::path folder = MakeTempFolder();
    // A folder opened as a file stream cannot be read, so reading fails at the first script line.
    std::ifstream script(folder);
    std::ostringstream trace;
    replay::Driver driver(folder.string(), script, trace);
    driver.Start();
    std::string error;
    EXPECT_EQ(driver.Play(error), 2);
    EXPECT_EQ(error, "line 1: the script cannot be read (Is a directory)");
    std::filesystem::remove_all(folder);
}

TEST_F(DriverTest, UnreadableLineInsideAModalWaitStopsEverything)
{
    LastTargetOfLastStageHit();
    // The fourth script line is read while the name-entry window waits. The unknown command stops
    // the run with status 2, nothing is traced and no score file is written.
    EXPECT_EQ(Play("advance 10\nbutton CmdSave\ntype Ann\nbogus\ndump\n"), 2);
    EXPECT_EQ(error, "line 4: unknown command 'bogus'");
    EXPECT_TRUE(trace.str().empty()) << trace.str();
    EXPECT_FALSE(std::filesystem::exists(folder / "score.dat"));
}

TEST_F(DriverTest, ScriptEndingInsideAModalWaitIsANormalEnd)
{
    LastTargetOfLastStageHit();
    // The script runs out while the name-entry window is open, and that counts as a normal end
    // with status 0.
    EXPECT_EQ(Play("advance 10\nbutton CmdSave\ntype Ann\n"), 0);
    EXPECT_TRUE(trace.str().empty()) << trace.str();
}

TEST_F(DriverTest, ModalWindowsTakeTheirInputAndBlockTheGameWindow)
{
    LastTargetOfLastStageHit();
    // Before the game ends, no window takes typing or Command1. Once CmdSave opens the name entry,
    // every command for the game window is ignored until Command1 closes it and opens the table,
    // which ignores typing.
    EXPECT_EQ(Play("type Ann\nbutton Command1\n"
                   "advance 10\nbutton CmdSave\n"
                   "click\nkeydown 37\nkeypress 13\nmousemove 1 1\nmenu mnuABT\nresize 100 100\n"
                   "button CmdReplay\nbutton CmdSave\ntype Ann Lee Smith-Jones\nbutton Command1\n"
                   "type Bob\nbutton Command1\nbutton Command1\n"),
              0);
    EXPECT_EQ(error, "");
    const std::vector<std::string> expected{
        // Neither the name-entry window nor any modal window is open yet.
        R"({"event":"ignored","command":"type Ann"})",
        R"({"event":"ignored","command":"button Command1"})",
        // The name-entry window blocks the game window.
        R"({"event":"ignored","command":"click"})",
        R"({"event":"ignored","command":"keydown 37"})",
        R"({"event":"ignored","command":"keypress 13"})",
        R"({"event":"ignored","command":"mousemove 1 1"})",
        R"({"event":"ignored","command":"menu mnuABT"})",
        R"({"event":"ignored","command":"resize 100 100"})",
        R"({"event":"ignored","command":"button CmdReplay"})",
        R"({"event":"ignored","command":"button CmdSave"})",
        // The table window has no text box.
        R"({"event":"ignored","command":"type Bob"})",
        // Both windows are closed again.
        R"({"event":"ignored","command":"button Command1"})",
    };
    EXPECT_EQ(TraceLines(), expected);
    // The name is cut to ten characters, so 'Ann Lee Smith-Jones' is kept as 'Ann Lee Sm', and
    // saving leaves CmdSave disabled.
    EXPECT_EQ(driver.Game().module.PlayerName, "Ann Lee Sm");
    EXPECT_FALSE(driver.Game().game.CmdSave.Enabled());
    EXPECT_TRUE(driver.Game().game.App().ModalStack().empty());
}

TEST_F(DriverTest, CloseBoxClosesTheActiveWindowOnly)
{
    LastTargetOfLastStageHit();
    // close shuts the name entry without ending the program; one CmdSave press is reported as
    // ignored and nothing is saved.
    EXPECT_EQ(Play("advance 10\nbutton CmdSave\nclose\nbutton CmdSave\n"), 0);
    EXPECT_EQ(TraceLines(), std::vector<std::string>{R"({"event":"ignored","command":"button CmdSave"})"});
    EXPECT_FALSE(driver.Game().game.App().Ended());
    EXPECT_FALSE(std::filesystem::exists(folder / "score.dat")) << "closing the name entry saves nothing";

    // With no modal window left, close ends the program and the click after it adds no trace line,
    // so the last line is the end event.
    EXPECT_EQ(Play("close\nclick\n"), 0);
    EXPECT_EQ(TraceLines().back(), R"({"event":"end"})");
}
