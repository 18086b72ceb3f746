#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "script/RecordingFile.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Why a recording into `path` is refused, empty when it is opened; `line`
// is written to it when it is.
std::string Refusal(const fs::path& path, bool replace, const std::vector<replay::OwnFile>& own,
                    const std::string& line = "frame 120 765\n")
{
    try {
        replay::RecordingFile file(path.string(), replace, own);
        file.Stream() << line << std::flush;
        EXPECT_TRUE(file.Stream().good()) << path;
    } catch (const replay::RecordingExists& error) {
        return std::string("exists: ") + error.what();
    } catch (const replay::RecordingRefused& error) {
        return error.what();
    }
    return "";
}

}  // namespace

// The game's own files are never recorded over, whatever name leads to them:
// a path through `..`, a hard link, a symbolic link, and a file of the game's
// that is not there yet, asked to replace or not.
TEST(RecordingFile, NeverGoesOverTheGamesOwnFilesUnderAnyName)
{
    const fs::path folder = MakeTempFolder();
    fs::create_directory(folder / "sub");
    WriteFile(folder / "score.dat", "the table");
    fs::create_hard_link(folder / "score.dat", folder / "linked.dat");
    fs::create_symlink(folder / "score.dat", folder / "named.dat");
    fs::create_symlink("../sub/../score.dat", folder / "sub" / "relative.dat");
    const std::vector<replay::OwnFile> own{{(folder / "score.dat").string(), "the table"},
                                           {(folder / "sub" / ".." / "later.dat").string(), "the later table"}};
    struct Case {
        fs::path path;
        bool replace;
        std::string refusal;
    };
    const Case cases[] = {
        {folder / "score.dat", false, "a recording never goes over the table"},
        {folder / "score.dat", true, "a recording never goes over the table"},
        {folder / "sub" / ".." / "score.dat", true, "a recording never goes over the table"},
        {folder / "linked.dat", true, "a recording never goes over the table"},
        {folder / "named.dat", true, "a recording never goes over the table"},
        {folder / "sub" / "relative.dat", true, "a recording never goes over the table"},
        {folder / "later.dat", false, "a recording never goes over the later table"},
        {folder / "." / "later.dat", true, "a recording never goes over the later table"},
        {folder / "other.dat", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Refusal(c.path, c.replace, own), c.refusal) << c.path;
    EXPECT_EQ(ReadFile(folder / "score.dat"), "the table");
    EXPECT_FALSE(fs::exists(folder / "later.dat"));
    EXPECT_EQ(ReadFile(folder / "other.dat"), "frame 120 765\n");
    fs::remove_all(folder);
}

// A plain file that exists is kept unless the player asks to replace it; a
// device or a pipe is written as it is; a folder that is not there is an
// error with its reason.
TEST(RecordingFile, KeepsAFileThatExistsUnlessAskedToReplaceIt)
{
    const fs::path folder = MakeTempFolder();
    WriteFile(folder / "old.txt", "an old game that is longer than the new one\n");
    EXPECT_EQ(Refusal(folder / "old.txt", false, {}), "exists: already exists");
    EXPECT_EQ(ReadFile(folder / "old.txt"), "an old game that is longer than the new one\n");
    EXPECT_EQ(Refusal(folder / "old.txt", true, {}), "");
    EXPECT_EQ(ReadFile(folder / "old.txt"), "frame 120 765\n") << "replaced whole";

    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const int readEnd = ::open((folder / "pipe").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);
    EXPECT_EQ(Refusal(folder / "pipe", false, {}), "");
    char got[32] = {};
    EXPECT_EQ(::read(readEnd, got, sizeof got), 14);
    EXPECT_STREQ(got, "frame 120 765\n");
    ::close(readEnd);
    EXPECT_EQ(Refusal("/dev/null", false, {}), "");

    EXPECT_EQ(Refusal(folder / "none" / "game.txt", false, {}),
              "cannot write the recording (No such file or directory)");
    fs::remove_all(folder);
}

// A file made for a recording that never got a line (no window to play in)
// is gone once the recording is closed; one that existed stays, emptied as
// asked.
TEST(RecordingFile, AFileMadeForARecordingThatGotNoLineIsRemoved)
{
    const fs::path folder = MakeTempFolder();
    WriteFile(folder / "old.txt", "an old game\n");
    {
        replay::RecordingFile unused((folder / "new.txt").string(), false, {});
        EXPECT_TRUE(fs::exists(folder / "new.txt"));
    }
    {
        replay::RecordingFile unused((folder / "old.txt").string(), true, {});
    }
    EXPECT_FALSE(fs::exists(folder / "new.txt"));
    EXPECT_TRUE(fs::exists(folder / "old.txt"));
    fs::remove_all(folder);
}
