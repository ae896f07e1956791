// What replacing a file by a complete new copy needs to know of the file and its directory: where a copy can be
// made beside it, the mode a new file gets, and whether the user could change the existing file at all.
#pragma once

#include <sys/stat.h>

#include <string>

namespace sd {

// The directory part of a path ("." for a bare name, "/" for a file in the root) and the name after it.
std::string ParentOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

// The mode a new file gets: 0666 less the process's umask.
mode_t NewFileMode();

// Whether the user could change the existing file in place. Renaming a copy over it needs only the
// directory's permission, so this is asked first: a file the user may not write is never replaced. For root,
// who may write anything, the permission bits of the owner, group or others decide, so a read-only file stays
// read-only for every user.
bool UserMayWrite(const std::string& path, const struct stat& info);

}  // namespace sd
