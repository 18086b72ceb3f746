// Where the table lives. A program folder the player may write to keeps
// score.dat there, as it always has. Installed where the player may not
// write, each player's table is kavrel/score.dat in their data folder; it
// starts as the table shipped beside the program, which is never written.

#include <fstream>
#include <iterator>
#include <optional>
#include <sys/stat.h>

#include "ScoresFixture.h"
#include "common/Module1.h"
#include "scores/HighScores.h"
#include "scores/ScoreFile.h"
#include "support/TempFolder.h"

namespace {

std::optional<Bytes> FileBytes(const std::filesystem::path& path)
{
    if (!std::filesystem::is_regular_file(path))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The table shipped with the game: ten "None" scoring 0.
Bytes Starter()
{
    return *FileBytes(std::filesystem::path(KAVREL_RESOURCES_DIR) / "score.dat");
}

// A program folder and a player's home, the player having no data folder
// yet; the shared module runs as that player.
class TableHome : public ::testing::Test {
protected:
    TableHome()
    {
        // Open to the ordinary user the tests act as when run as root.
        ::chmod(home.c_str(), 0777);
        ::chmod(program.c_str(), 0755);
        face.Attach(app);
        face.OnMessageBox = [this](const tk::MessageBoxRequest& box) { boxes.push_back(box.Prompt); };
    }
    ~TableHome() override
    {
        std::filesystem::remove_all(program);
        std::filesystem::remove_all(home);
    }

    // Saves `score` under "Ann" as the player, then fills the table window.
    std::vector<std::string> SaveAndShow(std::int32_t score)
    {
        Unprivileged player;
        if (!player.ok()) {
            ADD_FAILURE() << "cannot act as an ordinary user";
            return {};
        }
        module.Score = score;
        scores::SaveScore(module, "Ann");
        return Show();
    }

    std::vector<std::string> Show()
    {
        std::vector<std::string> captions;
        const std::unique_ptr<FrmScores> window = scores::ShowScores(module);
        for (int k = 0; k < window->Label2.Count(); ++k)
            captions.push_back(window->Label2(k).Caption());
        return captions;
    }

    void ProgramFolderReadOnly() { ::chmod(program.c_str(), 0555); }

    std::filesystem::path program = MakeTempFolder();
    std::filesystem::path home = MakeTempFolder();
    std::filesystem::path data = home / ".local" / "share";
    std::filesystem::path playerTable = data / "kavrel" / "score.dat";
    tk::headless::HeadlessFace face{program.string(), data.string()};
    tk::Application app{face};
    Module1 module{app};
    std::vector<std::string> boxes;
};

// Rows 2 to 10 of a table seeded from the starter.
std::vector<std::string> StarterRowsWith(const std::string& first)
{
    std::vector<std::string> rows{first};
    for (int place = 2; place <= 10; ++place)
        rows.push_back(std::to_string(place) + ".None       -- 0");
    return rows;
}

}  // namespace

TEST_F(TableHome, AProgramFolderThePlayerMayWriteKeepsTheTableAsAlways)
{
    WriteFile(program / "score.dat", Starter());
    ::chmod(program.c_str(), 0777);
    ::chmod((program / "score.dat").c_str(), 0666);
    EXPECT_EQ(SaveAndShow(550), StarterRowsWith("1.Ann        -- 550"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(FileBytes(program / "score.dat"), Replaced(Starter(), 1, Rec("Ann", 550)));
    EXPECT_FALSE(std::filesystem::exists(home / ".local")) << "no data folder for a game that keeps its own table";
}

TEST_F(TableHome, AReadOnlyProgramFolderGivesEachPlayerATableStartedFromTheShippedOne)
{
    WriteFile(program / "score.dat", Starter());
    ProgramFolderReadOnly();
    EXPECT_EQ(SaveAndShow(550), StarterRowsWith("1.Ann        -- 550"));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(FileBytes(playerTable), Replaced(Starter(), 1, Rec("Ann", 550)));
    EXPECT_EQ(FileBytes(program / "score.dat"), Starter()) << "the shipped table is never written";
    struct stat folder {};
    ASSERT_EQ(::stat((data / "kavrel").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the player's folders are their own";

    // The next save goes into the player's table, not the shipped one.
    EXPECT_EQ(SaveAndShow(700), StarterRowsWith("1.Ann        -- 700"));
    EXPECT_EQ(FileBytes(playerTable), Replaced(Starter(), 1, Rec("Ann", 700)));
    EXPECT_EQ(FileBytes(program / "score.dat"), Starter());
}

TEST_F(TableHome, WithNoShippedTableThePlayersTableStartsEmpty)
{
    ProgramFolderReadOnly();
    std::vector<std::string> rows = InitialCaptions;
    rows[0] = "1.Ann        -- 550";
    EXPECT_EQ(SaveAndShow(550), rows);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(FileBytes(playerTable), Rec("Ann", 550));
    EXPECT_FALSE(std::filesystem::exists(program / "score.dat"));
}

TEST_F(TableHome, APlayerWithATableKeepsIt)
{
    WriteFile(program / "score.dat", Starter());
    ProgramFolderReadOnly();
    std::filesystem::create_directories(playerTable.parent_path());
    WriteFile(playerTable, Cat({Rec("Bea", 900), Rec("Cy", 100)}));
    // The player's own, as if the player had made them.
    std::filesystem::permissions(playerTable.parent_path(), std::filesystem::perms::all);
    std::filesystem::permissions(playerTable, std::filesystem::perms::all);
    std::vector<std::string> rows = InitialCaptions;
    rows[0] = "1.Bea        -- 900";
    rows[1] = "2.Ann        -- 550";
    EXPECT_EQ(SaveAndShow(550), rows);
    EXPECT_EQ(FileBytes(playerTable), Cat({Rec("Bea", 900), Rec("Ann", 550)}));
}

// Before a player's first save, and after one that failed, the table window
// shows the shipped table.
TEST_F(TableHome, ThePlayerWithNoTableYetIsShownTheShippedOne)
{
    WriteFile(program / "score.dat", Replaced(Starter(), 1, Rec("Dev", 5)));
    ProgramFolderReadOnly();
    EXPECT_EQ(Show(), StarterRowsWith("1.Dev        -- 5"));
    EXPECT_TRUE(boxes.empty());

    ::chmod(home.c_str(), 0555);
    EXPECT_EQ(SaveAndShow(550), StarterRowsWith("1.Dev        -- 5"));
    EXPECT_EQ(boxes, std::vector<std::string>{"Sorry some error occured.."}) << "the data folder cannot be made";
    EXPECT_FALSE(std::filesystem::exists(home / ".local"));
    EXPECT_EQ(FileBytes(program / "score.dat"), Replaced(Starter(), 1, Rec("Dev", 5)));
}

// Folders that cannot be known are no licence to write elsewhere: the save
// shows the box and no file is written.
TEST_F(TableHome, AnUnknownFolderShowsTheBoxAndWritesNothing)
{
    struct Case {
        const char* what;
        std::string program;
        std::string data;
        bool programReadOnly;
    };
    const Case cases[] = {
        {"program folder unknown", "", data.string(), false},
        {"data folder unknown, program folder read-only", program.string(), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(program.c_str(), c.programReadOnly ? 0555 : 0755);
        tk::headless::HeadlessFace other(c.program, c.data);
        tk::Application otherApp(other);
        other.Attach(otherApp);
        std::vector<std::string> shown;
        other.OnMessageBox = [&](const tk::MessageBoxRequest& box) { shown.push_back(box.Prompt); };
        Module1 shared(otherApp);
        shared.Score = 550;
        {
            Unprivileged player;
            ASSERT_TRUE(player.ok());
            scores::SaveScore(shared, "Ann");
            scores::ShowScores(shared);
        }
        EXPECT_EQ(shown, std::vector<std::string>(2, "Sorry some error occured.."));
        EXPECT_FALSE(std::filesystem::exists(program / "score.dat"));
        EXPECT_FALSE(std::filesystem::exists(home / ".local"));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "score.dat"));
    }
}

// A shipped table larger than any the game writes is damaged: the save and
// the table window say so with the game's box, and it is not copied.
TEST_F(TableHome, AStarterLargerThanAnyTableIsRefusedAndNotCopied)
{
    WriteFile(program / "score.dat", Bytes(scores::LargestTable + 1, ' '));
    ProgramFolderReadOnly();
    EXPECT_EQ(SaveAndShow(550), InitialCaptions);
    EXPECT_EQ(boxes, std::vector<std::string>(2, "Sorry some error occured.."));
    EXPECT_FALSE(std::filesystem::exists(playerTable)) << "the damaged table was copied";
}
