/*
 * Finds the program's folder from the /proc/self/exe link, and the user data folder from
 * XDG_DATA_HOME, HOME or the account database. Both return an empty string when the system gives
 * nothing usable.
 */
#include "toolkit/SystemFolders.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace tk {

std::string ProgramFolder()
{
    // The link's length is not known in advance: read until it fits.
    for (std::size_t size = 256; size <= 1 << 20; size *= 2) {
        std::vector<char> buffer(size);
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return {};
        // readlink does not terminate its text and fills the whole buffer when the link may be
        // longer, so the buffer doubles, up to 1 MiB, before giving up.
        if (static_cast<std::size_t>(length) == buffer.size())
            continue;
        const std::string program(buffer.data(), static_cast<std::size_t>(length));
        const std::size_t slash = program.find_last_of('/');
        if (program.empty() || program.front() != '/' || slash == std::string::npos)
            return {};
        // /usr/bin/game gives /usr/bin; /game gives /.
        return slash == 0 ? "/" : program.substr(0, slash);
    }
    return {};
}

std::string UserDataFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/')
        return dataHome;
    std::string home;
    if (const char* fromEnvironment = std::getenv("HOME"); fromEnvironment && fromEnvironment[0] == '/') {
        home = fromEnvironment;
    } else {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
            found->pw_dir[0] == '/')
            home = found->pw_dir;
    }
    if (home.empty())
        return {};
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    // A home of "/" becomes "/.local/share" rather than "//.local/share"; "/home/p//" was already
    // trimmed to "/home/p".
    return (home == "/" ? "" : home) + "/.local/share";
}

}  // namespace tk
