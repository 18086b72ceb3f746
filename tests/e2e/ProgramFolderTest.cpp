/*
 * Checks that the game still uses its own folder when that folder's name is raw Latin-1 bytes and
 * the game is started through a symlink. The test stages a copy of the program and the score table
 * there, starts at the final panel from its arguments, saves a typed name, and compares the table
 * byte for byte.
 */
#include <QDir>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Fixture.h"
#include "Panel.h"

namespace e2e {
namespace {

using namespace scene;
using ProgramFolderTest = E2eTest;

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The game in a folder whose name is Latin-1, not UTF-8 ("café" as a
// Windows or an old Linux system writes it), started through a link of a
// plain name: the program's folder is still that folder, and the score goes
// into the table there.
TEST_F(ProgramFolderTest, AFolderNameThatIsNotUtf8IsStillTheGamesFolder)
{
    const std::filesystem::path scratch = Desktop::Get().Scratch().toStdString();
    // On POSIX the byte 0xE9 goes into the path unconverted, so the name on disk is not valid
    // UTF-8.
    const std::filesystem::path folder = scratch / std::string("caf\xe9");
    // Cleared first, because copy_file with its default options throws when the target already
    // exists, as it would after an earlier run.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directory(folder);
    const std::filesystem::path program = folder / "kavrel";
    std::filesystem::copy_file(StagedProgram().toStdString(), program);
    const std::string starter = FileBytes(std::filesystem::path(ResourcesDir().toStdString()) / "score.dat");
    std::filesystem::copy_file(std::filesystem::path(ResourcesDir().toStdString()) / "score.dat", folder / "score.dat");
    std::filesystem::permissions(folder / "score.dat",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::filesystem::path link = scratch / "kavrel-in-cafe";
    std::filesystem::remove(link);
    std::filesystem::create_symlink(program, link);
    // Noted beforehand, so that the last check blames the game only for a root table it made
    // itself.
    const bool rootTableBefore = std::filesystem::exists("/score.dat");

    Game::Options options;
    options.program = QString::fromStdString(link.string());
    options.args = {"8", "1234"};
    Game game(options);
    const QImage client = WaitForCentredPanel(game);
    const auto panel = Panel(client);
    ASSERT_TRUE(panel) << "no final panel";

    game.ClickAt(game.ToScreen(SaveButton(*panel)));
    const auto nameWindow = game.WaitForOtherWindow();
    ASSERT_TRUE(nameWindow) << "no name window after Save";
    ASSERT_TRUE(game.WaitForKeyboard(*nameWindow)) << "the name window never got the keyboard";
    game.Type("Cafe");
    game.Key("alt+o");
    // The title is matched with its leading spaces as the window shows it.
    ASSERT_TRUE(game.WaitForWindowTitled("               High Scores")) << "no high-score window after the name's OK";
    for (XWindow window : game.OtherWindows())
        EXPECT_NE(game.X().Title(window), "Kavrel") << "a box said the save failed";

    std::string expected = starter;
    // The length argument keeps the embedded NULs, which a plain literal would cut off. The first
    // 14 bytes become "Cafe" padded to ten characters, then d2 04 00 00, which is 1234 (0x04D2)
    // little-endian, the second argument.
    expected.replace(0, 14, std::string("Cafe      \xd2\x04\0\0", 14));
    EXPECT_EQ(FileBytes(folder / "score.dat"), expected) << "the first place in the table beside the game";
    EXPECT_EQ(std::filesystem::exists("/score.dat"), rootTableBefore) << "a table in the root folder";
}

}  // namespace
}  // namespace e2e
