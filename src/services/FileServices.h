// File and drive services on a Unix file system: drive letters mapped to directories, DOS-style names
// resolved to paths (case-insensitive for existing files), the working directory, existence test, current
// drive. No service prints or raises; results are values.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace sd {

// The directory part of a path ("." for a bare name, "/" for a file in the root) and the name after it.
std::string ParentOf(const std::string& path);
std::string BaseNameOf(const std::string& path);

// The working directory as an absolute path; "." when it cannot be read (it was removed, or a directory above
// it may not be searched), which still names it for every open.
std::string WorkingDirectory();

// The directory a drive letter stands for: SCROLLDESK_DRIVE_<L> when set; drive C defaults to the working
// directory (""); any other letter without a setting is a drive that does not exist (nullopt).
std::optional<std::string> DriveDirectory(char letter);

// A name as the user or the program gives it ("C:BOOK01", "notes\\a.txt", "/tmp/x"), cut at its first NUL,
// resolved to a Unix path: "L:rest" inside L's directory, "L:/rest" the absolute path /rest, an absolute path
// as it is, any other name inside the current drive's directory. Each path component (directories and the
// file) is matched exactly first, then case-insensitively in its directory; components found neither way
// stay as typed. nullopt when the name's drive does not exist.
std::optional<std::string> ResolveExisting(std::string_view name);
// The same for a file about to be created: an existing file whose name differs only in case is the one
// written; otherwise the name as typed ("\\" taken as "/").
std::optional<std::string> ResolveForCreate(std::string_view name);

// Opens the path (open(2) flags and mode) only when it names a regular file, or a new one with O_CREAT, and
// never waits: a FIFO, a device or a directory of that name is refused before it could block the program.
// The descriptor, or -1 with errno set (EINVAL for a file that is not a regular file).
int OpenRegularFile(const std::string& path, int flags, unsigned mode = 0666);

// Opens an existing regular file by its DOS name for reading, as ResolveExisting and OpenRegularFile would,
// with fewer system calls (a scan opens 66 files in a few milliseconds): the name as typed is tried first and
// resolved for case only when it is not found. `info` receives the open file's status. The descriptor, or -1
// with errno set.
int OpenExistingForReading(std::string_view name, struct stat& info);

// Whether the file can be opened for reading and is a regular file (a directory, FIFO or device does not
// count).
bool FileExists(std::string_view name);
// Whether the path names a regular file this program may run.
bool IsExecutableFile(const std::string& path);

// Writes the current drive's letter into the first character of the text (which must not be empty).
void CurrentDrive(std::string& drive);
// Makes the drive named by the first character the current one; a letter that names no drive changes nothing.
void SelectDrive(std::string_view drive);

}  // namespace sd
