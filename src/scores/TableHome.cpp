#include "scores/TableHome.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// Creates `folder` and every missing folder above it, private to the player
// as their data folders are.
void MakeFolders(const std::string& folder)
{
    for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
        const std::string part = folder.substr(0, end);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            RaiseFor(errno);
        if (end == std::string::npos)
            return;
    }
}

// The whole of a plain file; nothing when it is missing.
bool ReadAll(const std::string& path, std::vector<char>& bytes)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT)
        return false;
    if (fd < 0)
        RaiseFor(errno);
    struct stat info {};
    const bool plain = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    char buffer[4096];
    ssize_t got = 0;
    while (plain && (got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    const int error = !plain ? EISDIR : got < 0 ? errno : 0;
    ::close(fd);
    if (error != 0)
        RaiseFor(error);
    return true;
}

// The error number of a failure, 0 when all of `bytes` reached the disk.
int WriteAll(int fd, const std::vector<char>& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return put < 0 ? errno : EIO;
        done += static_cast<std::size_t>(put);
    }
    return ::fsync(fd) != 0 ? errno : 0;
}

// The starter is copied to a file of its own that then takes the table's
// name in one step: a table is either missing or whole, whoever looks and
// whenever a game is stopped. Two games seeding at once keep the first copy.
void Seed(const std::string& table, const std::vector<char>& bytes)
{
    std::string draft = table + ".XXXXXX";
    const int fd = ::mkostemp(draft.data(), O_CLOEXEC);
    if (fd < 0)
        RaiseFor(errno);
    int error = WriteAll(fd, bytes);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::link(draft.c_str(), table.c_str()) != 0 && errno != EEXIST)
        error = errno;
    ::unlink(draft.c_str());
    if (error != 0)
        RaiseFor(error);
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
    std::vector<char> starter;
    if (ReadAll(home.starter, starter))
        Seed(home.table, starter);
}

std::string FileToShow(const TableHome& home)
{
    return home.starter.empty() || Exists(home.table) ? home.table : home.starter;
}

}  // namespace scores
