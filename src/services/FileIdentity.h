// Which file a path stood for and the state it was in when it was looked at, so that a later look tells
// whether someone else (another instance, another program) changed or replaced it meanwhile.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <optional>
#include <string>

namespace sd {

struct FileIdentity {
  std::string path;  // absolute and without "." or ".." parts, so two spellings of one name compare equal
  dev_t device = 0;
  ino_t inode = 0;  // a copy renamed over the file (another instance's save) is a new inode
  off_t size = 0;
  timespec modified{};  // with its nanoseconds: two writes within one second differ
};

// The identity of the file at `path` whose status is `info` (of the descriptor it was read through).
FileIdentity IdentityOf(const std::string& path, const struct stat& info);
// The identity of what `path` names now; none when nothing can be looked at there (a file deleted meanwhile).
std::optional<FileIdentity> CurrentIdentity(const std::string& path);

// Whether the two looks at one path found the same file in the same state.
bool SameFileUnchanged(const FileIdentity& before, const FileIdentity& now);

}  // namespace sd
