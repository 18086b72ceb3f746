/*
 * Exercises scores::ShowScores, which reads score.dat into the ten caption rows of the table
 * window. It turns white each row whose record matches module.PlayerName and module.Score, and
 * places the marker image beside the last such row. Each case writes the file through the fixture,
 * sets the module and checks captions, row colours, marker place and visibility, EntryMarked, and
 * the absence of boxes. Further tests cover unreadable files, which give one box and the initial
 * rows. One test covers a file cut short by another holder while the table waits to read it.
 */
#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

#include "ScoresFixture.h"
#include "scores/HighScores.h"

using ShowScores = ScoresFixture;

namespace {

// Top of row `row` in the window's units: 600 plus 360 per row, so row 2 sits at 1320.
constexpr float RowTop(int row)
{
    return 600.0f + 360.0f * static_cast<float>(row);
}

// `row` of the initial captions replaced by `caption`, for each pair given.
std::vector<std::string> CaptionsWith(std::initializer_list<std::pair<int, std::string>> rows)
{
    // Rows not named keep their initial captions, as rows beyond the file's records do.
    std::vector<std::string> captions = InitialCaptions;
    for (const auto& [row, caption] : rows)
        captions[static_cast<std::size_t>(row)] = caption;
    return captions;
}

}  // namespace

TEST_F(ShowScores, FillsARowPerRecordAndHighlightsThePlayersEntries)
{
    struct Case {
        const char* what;
        Bytes file;
        std::string player;
        std::int32_t score;
        std::vector<std::string> captions;
        std::vector<int> white;  // the marker ends beside the last of them
    };
    // Expected captions for TopTen: the place, a dot, the name padded with spaces to 10, " -- "
    // and the score.
    std::vector<std::string> allTen;
    for (int place = 1; place <= 10; ++place) {
        const std::string name = "R" + std::to_string(place);
        allTen.push_back(std::to_string(place) + "." + name + std::string(10 - name.size(), ' ') + " -- " +
                         std::to_string(1100 - 100 * place));
    }
    // A row is highlighted only when the stored name, ignoring trailing pad spaces on both sides,
    // and the score both match, with case mattering. A typed name longer than 10 matches its cut
    // form. When several rows match, all turn white and the marker ends at the last. Only the
    // first ten records are shown, so R11 has no row. A file shorter than one record leaves the
    // initial captions.
    const Case cases[] = {
        {"three records",
         Cat({Rec("Alice", 1500), Rec("Bob", 900), Rec("Ann", 300)}),
         "Ann",
         300,
         CaptionsWith({{0, "1.Alice      -- 1500"}, {1, "2.Bob        -- 900"}, {2, "3.Ann        -- 300"}}),
         {2}},
        {"10-character name",
         Rec("Abcdefghij", 700),
         "Abcdefghij",
         700,
         CaptionsWith({{0, "1.Abcdefghij -- 700"}}),
         {0}},
        {"name typed longer than the field",
         Rec("Abcdefghij", 700),
         "Abcdefghijkl",
         700,
         CaptionsWith({{0, "1.Abcdefghij -- 700"}}),
         {0}},
        {"several matching rows",
         Cat({Rec("Ann", 300), Rec("Bob", 300), Rec("Ann", 300)}),
         "Ann",
         300,
         CaptionsWith({{0, "1.Ann        -- 300"}, {1, "2.Bob        -- 300"}, {2, "3.Ann        -- 300"}}),
         {0, 2}},
        {"trailing spaces belong to the field",
         Rec("Ann", 300),
         "Ann  ",
         300,
         CaptionsWith({{0, "1.Ann        -- 300"}}),
         {0}},
        {"names compare case-sensitive", Rec("Ann", 300), "ann", 300, CaptionsWith({{0, "1.Ann        -- 300"}}), {}},
        {"same name, other score", Rec("Ann", 300), "Ann", 301, CaptionsWith({{0, "1.Ann        -- 300"}}), {}},
        {"empty name", Rec("", 50), "", 50, CaptionsWith({{0, "1.           -- 50"}}), {0}},
        {"negative score", Rec("Neg", -5), "Neg", -5, CaptionsWith({{0, "1.Neg        -- -5"}}), {0}},
        {"12 records show the first ten", Cat({TopTen(), Rec("R11", 50), Rec("R12", 40)}), "R11", 50, allTen, {}},
        {"empty file", Bytes{}, "Ann", 0, InitialCaptions, {}},
        {"5 bytes", Bytes{'a', 'b', 'c', 'd', 'e'}, "Ann", 0, InitialCaptions, {}},
        {"20 bytes",
         Cat({Rec("Old", 100), Bytes{1, 2, 3, 4, 5, 6}}),
         "Old",
         100,
         CaptionsWith({{0, "1.Old        -- 100"}}),
         {0}},
        {"Windows-1252 and control bytes",
         {0x80, 'a', 0xE9, 0x09, 0x81, 0x00, 0x9F, 0xFF, ' ', ' ', 1, 0, 0, 0},
         "x",
         0,
         CaptionsWith({{0, std::string("1.\u20ac"
                                       "a\u00e9\t\xC2\x81") +
                               '\0' + "\u0178\u00ff   -- 1"}}),
         {}},
        {"a name stored with ? for what the code page lacks",
         Rec("??", 10),
         "\u65e5\u672c",
         10,
         CaptionsWith({{0, "1.??         -- 10"}}),
         {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteScores(c.file);
        module.PlayerName = c.player;
        module.Score = c.score;
        // EntryMarked is cleared before each call, so the check below shows this call set it.
        module.EntryMarked = false;
        const auto window = scores::ShowScores(module);
        EXPECT_TRUE(window->Loaded());
        EXPECT_EQ(Captions(*window), c.captions);
        for (int k = 0; k < 10; ++k) {
            const tk::OleColor expected = std::ranges::count(c.white, k) ? tk::RGB(255, 255, 255)
                                                                         : tk::RGB(255, 255, 0);
            EXPECT_EQ(window->Label2(k).ForeColor(), expected) << "row " << k;
        }
        EXPECT_EQ(module.EntryMarked, !c.white.empty());
        EXPECT_EQ(window->Image1.Visible(), !c.white.empty());
        // Without a match the marker stays at row 0. With one, it sits at the last white row.
        EXPECT_FLOAT_EQ(window->Image1.Top(), RowTop(c.white.empty() ? 0 : c.white.back()));
        EXPECT_FLOAT_EQ(window->Image1.Left(), 0.0f);
        EXPECT_TRUE(messageBoxes.empty());
    }
}

TEST_F(ShowScores, AnUnreadableTableShowsTheBoxAndTheInitialRows)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const Case cases[] = {
        {"no file", [] {}},
        {"a folder named score.dat", [&] { std::filesystem::create_directory(ScorePath()); }},
        {"more than 32767 records",
         [&] {
             // One real record plus 32767 zero records makes 32768, one past the limit. The
             // initial captions show that no row is filled, not even the real record's.
             WriteScores(Cat({Rec("Ann", 10), Bytes(32767 * 14, 0)}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all also clears the folder the previous case created in the file's place.
        std::filesystem::remove_all(ScorePath());
        messageBoxes.clear();
        c.arrange();
        const bool existed = std::filesystem::exists(ScorePath());
        module.PlayerName = "Ann";
        module.Score = 10;
        const auto window = scores::ShowScores(module);
        EXPECT_EQ(std::filesystem::exists(ScorePath()), existed) << "reading never creates the file";
        ASSERT_EQ(messageBoxes.size(), 1u);
        EXPECT_EQ(messageBoxes[0].Prompt, "Sorry some error occured..");
        EXPECT_EQ(messageBoxes[0].Title, "Kavrel");
        EXPECT_EQ(Captions(*window), InitialCaptions);
        EXPECT_TRUE(window->Loaded());
        EXPECT_TRUE(window->Image1.Visible()) << "the marker keeps its design place and visibility";
        EXPECT_FLOAT_EQ(window->Image1.Top(), RowTop(0));
    }
}

namespace {

// How many handles this process has open on `path`.
int OpenHandles(const std::filesystem::path& path)
{
    int count = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code linkError;
        if (std::filesystem::read_symlink(entry.path(), linkError) == path)
            ++count;
    }
    return count;
}

}  // namespace

// Another program holds the file and cuts it short while the table waits for
// it, after the table took the file's length: the rows read before the end
// stay, and the box reports the rest.
TEST_F(ShowScores, AFileShrunkAfterItsLengthWasTakenKeepsTheRowsAlreadyFilled)
{
    WriteScores(Cat({Rec("First", 300), Rec("Second", 200), Rec("Third", 100)}));
    // Made canonical so it compares equal to the /proc/self/fd link targets, which are absolute
    // resolved paths.
    const std::filesystem::path path = std::filesystem::canonical(ScorePath());
    // Opened before ShowScores runs, so the later truncate acts on the same file the table reads.
    const int other = ::open(path.c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    // The exclusive lock on the folder holds ShowScores back until the cutter releases it.
    const int lock = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::thread cutter([&] {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The test's own lock is one handle on the folder, so a second one marks ShowScores as
        // waiting on it. The 5-second deadline stops the test from hanging if that handle never
        // appears.
        while (OpenHandles(path.parent_path()) < 2 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Cutting to 14 bytes keeps only the first record. Row 0 is therefore the only filled row,
        // and it is white.
        EXPECT_EQ(::ftruncate(other, 14), 0);
        ::close(other);
        ::close(lock);
    });
    module.PlayerName = "First";
    module.Score = 300;
    const auto window = scores::ShowScores(module);
    cutter.join();
    EXPECT_EQ(messageBoxes.size(), 1u);
    EXPECT_EQ(Captions(*window), CaptionsWith({{0, "1.First      -- 300"}}));
    EXPECT_EQ(WhiteRows(*window), std::vector<int>{0});
    EXPECT_TRUE(window->Image1.Visible());
}
