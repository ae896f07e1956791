// Where the running program's own files are: the install tree it belongs to, found from its own location so a
// tree that is moved or unpacked elsewhere still works, and the user's own desk.
#pragma once

#include <optional>
#include <string>

namespace sd {

// What an installed program brings along besides itself.
struct InstalledFiles {
  std::string dataDirectory;  // the data files as installed: MIRACLE.DAT, PARABLE.DAT, ORDER.FRM
  std::string importer;       // the importer of the book files, beside the program
};

// The directory of the running program's executable, empty when the system cannot tell.
std::string ProgramDirectory();

// The install tree around a program in that directory: the data directory at the path built in (share/scroll-desk
// beside bin/) and the importer beside the program. nullopt when there is no such data directory, as for a
// program run from its build tree.
std::optional<InstalledFiles> InstalledFilesBeside(const std::string& programDirectory);

// The user's own desk: $XDG_DATA_HOME/scroll-desk, or ~/.local/share/scroll-desk when XDG_DATA_HOME is unset or
// not an absolute path. The home directory is $HOME, else the user's entry in the password file. Empty when no
// home directory is known.
std::string UserDeskDirectory();

}  // namespace sd
