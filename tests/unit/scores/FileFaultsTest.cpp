// Faults on the score file met through the game's own Save button: the
// player sees "Sorry some error occured..", the table window still opens,
// the game goes on to a new one, and the file keeps every byte it had.

#include <csignal>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "ScoresFixture.h"
#include "scores/FrmName.h"
#include "scores/FrmScores.h"
#include "support/GameFixture.h"

namespace {

// What the player met in one save and after it.
struct Outcome {
    std::vector<std::string> boxes;
    // Rows of the table window that show a record.
    int rowsShown = 0;
    bool saveSpent = false;
    // Replay started a new game whose frames then ran without an error.
    bool playsOn = false;
};

std::string Serialise(const Outcome& outcome)
{
    std::ostringstream out;
    out << outcome.rowsShown << ' ' << outcome.saveSpent << ' ' << outcome.playsOn << '\n';
    for (const std::string& box : outcome.boxes)
        out << box << '\n';
    return out.str();
}

Outcome Deserialise(const std::string& text)
{
    Outcome outcome;
    std::istringstream in(text);
    in >> outcome.rowsShown >> outcome.saveSpent >> outcome.playsOn;
    in.ignore(1);
    for (std::string box; std::getline(in, box);)
        outcome.boxes.push_back(box);
    return outcome;
}

std::optional<Bytes> FileBytes(const std::filesystem::path& path)
{
    if (!std::filesystem::is_regular_file(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::string Sorry = "Sorry some error occured..";

}  // namespace

class FileFaults : public GameFixture {
protected:
    std::filesystem::path ScorePath() const { return folder / "score.dat"; }

    void WriteScores(const Bytes& bytes) const
    {
        std::ofstream out(ScorePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // Finishes a game at `score`, saves it as "Ann" through both windows,
    // then replays and plays on for a second.
    Outcome SaveThenReplay(std::int32_t score)
    {
        Outcome outcome;
        game.Stage = 8;
        HideTargetsBut(-1);
        game.HitCount = 11;
        Frames(1);
        shared.Score = score;
        messageBoxes.clear();
        bool typed = false;
        face.Pump = [&] {
            if (auto* name = dynamic_cast<FrmName*>(app.ActiveForm())) {
                typed = typed ? app.PressButton(name->Command1) : app.Type(name->Text1, "Ann");
                return true;
            }
            if (auto* table = dynamic_cast<FrmScores*>(app.ActiveForm())) {
                for (int row = 0; row < table->Label2.Count(); ++row)
                    outcome.rowsShown += table->Label2(row).Caption().find(" -- ") != std::string::npos ? 1 : 0;
                return app.PressButton(table->Command1);
            }
            return false;
        };
        app.PressButton(game.CmdSave);
        for (const tk::MessageBoxRequest& box : messageBoxes)
            outcome.boxes.push_back(box.Prompt);
        outcome.saveSpent = !game.CmdSave.Enabled();
        outcome.playsOn = app.PressButton(game.CmdReplay);
        Frames(100);
        outcome.playsOn = outcome.playsOn && errors.empty() && !ended && game.Timer1.Enabled();
        return outcome;
    }

    // The same in a child process that may not write files past `limit`
    // bytes, as on a full disk: writing past it fails instead of raising
    // the signal that would end the process.
    Outcome SaveThenReplayOnAFullDisk(std::int32_t score, rlim_t limit)
    {
        int report[2];
        if (::pipe(report) != 0)
            return {};
        const pid_t child = ::fork();
        if (child < 0) {
            ADD_FAILURE() << "cannot start a second process";
            return {};
        }
        if (child == 0) {
            ::close(report[0]);
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit size{};
            ::getrlimit(RLIMIT_FSIZE, &size);
            size.rlim_cur = limit;
            if (::setrlimit(RLIMIT_FSIZE, &size) != 0)
                ::_exit(2);
            const std::string text = Serialise(SaveThenReplay(score));
            const bool sent = ::write(report[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
            ::_exit(sent ? 0 : 1);
        }
        ::close(report[1]);
        std::string text;
        char buffer[256];
        for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(got));
        ::close(report[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the saving game did not finish";
        return Deserialise(text);
    }
};

TEST_F(FileFaults, EachShowsTheBoxAndTheGameGoesOnWithNoByteLost)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        // Bytes the disk takes into any file, none: no limit.
        std::optional<rlim_t> diskRoom;
        bool asUser;
        std::vector<std::string> boxes;
        int rowsShown;
    };
    const Bytes table = TopTen();
    const Case cases[] = {
        // The table is still missing, and the table window says so too.
        {"disk full, no file yet", [] {}, 0, false, {Sorry, Sorry}, 0},
        {"disk full, an empty file", [&] { WriteScores({}); }, 0, false, {Sorry}, 0},
        {"disk full, 550 for place 6 past the room", [&] { WriteScores(table); }, 14, false, {Sorry}, 10},
        {"disk full, a 5-byte file the record would lengthen",
         [&] {
             WriteScores({'a', 'b', 'c', 'd', 'e'});
         },
         5,
         false,
         {Sorry},
         0},
        {"a folder in place of the file",
         [&] { std::filesystem::create_directory(ScorePath()); },
         std::nullopt,
         false,
         {Sorry, Sorry},
         0},
        {"a read-only file",
         [&] { WriteScores(table), ::chmod(ScorePath().c_str(), 0444); },
         std::nullopt,
         true,
         {Sorry},
         10},
    };
    ::chmod(folder.c_str(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(ScorePath());
        c.arrange();
        const std::optional<Bytes> before = FileBytes(ScorePath());
        Outcome outcome;
        if (c.diskRoom) {
            outcome = SaveThenReplayOnAFullDisk(550, *c.diskRoom);
        } else {
            Unprivileged user;
            if (c.asUser && !user.ok()) {
                ADD_FAILURE() << "cannot act as an ordinary user";
                continue;
            }
            outcome = SaveThenReplay(550);
        }
        EXPECT_EQ(outcome.boxes, c.boxes);
        EXPECT_EQ(outcome.rowsShown, c.rowsShown);
        EXPECT_TRUE(outcome.saveSpent);
        EXPECT_TRUE(outcome.playsOn);
        if (before)
            EXPECT_EQ(FileBytes(ScorePath()), before) << "the file lost bytes";
        else
            EXPECT_FALSE(FileBytes(ScorePath())) << "a failed save wrote";
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder));
}

// Someone removes the table between two games' saves: the next save starts
// a new table without a word, as on the very first save.
TEST_F(FileFaults, AFileRemovedBetweenTwoSavesStartsANewTable)
{
    WriteScores(TopTen());
    Outcome first = SaveThenReplay(550);
    EXPECT_TRUE(first.boxes.empty());
    EXPECT_EQ(FileBytes(ScorePath()), Replaced(TopTen(), 6, Rec("Ann", 550)));

    std::filesystem::remove(ScorePath());
    Outcome second = SaveThenReplay(20);
    EXPECT_TRUE(second.boxes.empty());
    EXPECT_EQ(second.rowsShown, 1);
    EXPECT_TRUE(second.saveSpent);
    EXPECT_TRUE(second.playsOn);
    EXPECT_EQ(FileBytes(ScorePath()), Rec("Ann", 20));
}
