#pragma once

#include <string>

// Folders the system names for the running program. Folder names are byte
// strings, taken as the system gives them: a name that is not valid UTF-8
// is still that folder.
namespace tk {

// The folder holding the running program's file, symbolic links followed:
// the link /proc/self/exe up to its last separator. Empty when the system
// cannot say.
std::string ProgramFolder();

// The folder for the player's own files of every program: $XDG_DATA_HOME
// when it is an absolute path, otherwise .local/share in the player's home
// ($HOME, or the account's home when that is unset). Empty when there is no
// home to be found.
std::string UserDataFolder();

}  // namespace tk
