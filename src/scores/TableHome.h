#pragma once

#include <string>
#include <string_view>

// Where the high-score table lives. A program whose own folder the player
// may write to (a build folder, a game folder in the player's home) keeps
// score.dat there. A program installed where the player may not write
// keeps each player's table in the player's data folder, as
// kavrel/score.dat; the score.dat shipped beside the program is then only
// the table a player starts from, and is never written.
namespace scores {

// The player's folder for the table, inside their data folder.
inline constexpr std::string_view DataFolderName = "kavrel";

struct TableHome {
    // The file saves go into.
    std::string table;
    // The shipped table a player's first save starts from; empty when the
    // table is the program's own score.dat.
    std::string starter;
};

// The table of the program in `programFolder` for the player whose data
// folder is `userDataFolder`. Error 75 when either folder needed is not
// known (empty).
TableHome FindTable(const std::string& programFolder, const std::string& userDataFolder);

// Readies a player's table for its first save: its folders are created as
// needed (the save itself starts a missing table from the starter). Nothing
// to do for the program's own table. Failures are run-time errors.
void PrepareForSave(const TableHome& home);

// The file the table window shows: the table, or the starter while a player
// has no table of their own yet.
std::string FileToShow(const TableHome& home);

}  // namespace scores
