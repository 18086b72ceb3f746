#include "scores/TableHome.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scores/ScoreFile.h"

namespace scores {

namespace {

bool Exists(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0)
        return true;
    if (errno != ENOENT)
        RaiseFor(errno);
    return false;
}

// Flushes the folder's names to the disk.
void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        RaiseFor(errno);
    const int error = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    if (error != 0)
        RaiseFor(error);
}

// Creates `folder` and every missing folder above it, private to the player
// as their data folders are. Each new folder's name is on the disk before
// anything goes into it, so a save there cannot vanish with its folder.
void MakeFolders(const std::string& folder)
{
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) == 0)
            SyncFolder(part.substr(0, std::max<std::size_t>(part.rfind('/'), 1)));
        else if (errno != EEXIST)
            RaiseFor(errno);
        if (end == std::string::npos)
            return;
    }
}

}  // namespace

TableHome FindTable(const std::string& programFolder, const std::string& userDataFolder)
{
    const std::string own = PathIn(programFolder);
    if (::faccessat(AT_FDCWD, programFolder.c_str(), W_OK | X_OK, AT_EACCESS) == 0)
        return {own, {}};
    return {PathIn(userDataFolder.empty() ? userDataFolder : userDataFolder + "/" + std::string(DataFolderName)), own};
}

void PrepareForSave(const TableHome& home)
{
    if (home.starter.empty() || Exists(home.table))
        return;
    MakeFolders(home.table.substr(0, home.table.rfind('/')));
}

std::string FileToShow(const TableHome& home)
{
    return home.starter.empty() || Exists(home.table) ? home.table : home.starter;
}

}  // namespace scores
