// File and drive services on Unix. Drive letters stand for directories (SCROLLDESK_DRIVE_<L>, C defaulting to
// the working directory); DOS-style names become Unix paths, and existing files and directories are found
// whatever the case of each typed path component, as a DOS user expects.
#include "services/FileServices.h"

#include <dirent.h>
#include <fcntl.h>
#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "services/FileDescriptors.h"
#include "services/SystemCalls.h"
#include "services/Text.h"

namespace sd {
namespace {

// The current drive lives for the whole run, like the DOS current drive; SelectDrive changes it.
char currentDriveLetter = 'C';

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::string JoinPath(const std::string& directory, std::string_view rest) {
  if (directory.empty()) return std::string(rest);
  if (rest.empty()) return directory;
  return directory + (directory.back() == '/' ? "" : "/") + std::string(rest);
}

// The typed name as a Unix path before any case matching: "\" becomes "/", "L:rest" lies inside L's directory,
// "L:/rest" is the absolute path /rest (the Unix root is every drive's root, so "C:\" plus the current
// directory names the current directory), an absolute path stays, and any other name lies in the current
// drive's directory. nullopt when the drive does not exist.
std::optional<std::string> LexicalPath(std::string_view typed) {
  std::string name(CutAtNul(typed));
  std::replace(name.begin(), name.end(), '\\', '/');
  std::optional<std::string> directory;
  std::string_view rest = name;
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') {
    directory = DriveDirectory(name[0]);
    rest.remove_prefix(2);
  } else if (!name.empty() && name[0] == '/') {
    return name;
  } else {
    directory = DriveDirectory(currentDriveLetter);
  }
  if (!directory) return std::nullopt;
  if (!rest.empty() && rest[0] == '/') return std::string(rest);
  std::string path = JoinPath(*directory, rest);
  return path.empty() ? std::string(".") : path;
}

// The entry of the directory whose name equals the component but for the case of its letters; the first in
// name order when there are several, so the choice is stable.
std::optional<std::string> CaseInsensitiveEntry(const std::string& directory, std::string_view component) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(dir)) {
    std::string_view entryName = entry->d_name;
    if (SameLetters(entryName, component) && (!found || entryName < *found)) found = std::string(entryName);
  }
  closedir(dir);
  return found;
}

// Each component that does not exist as typed is replaced by an existing entry that differs only in case;
// components with no such entry stay as typed (a file about to be created, or a path that will fail to open).
std::string MatchExistingCase(const std::string& path) {
  std::string result = path[0] == '/' ? "/" : "";
  std::size_t start = 0;
  bool searching = true;  // once a component is missing, nothing below it can exist
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string_view component(path.data() + start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    std::string chosen(component);
    if (searching && component != "." && component != "..") {
      struct stat info;
      if (lstat((result + chosen).c_str(), &info) != 0) {
        if (auto entry = CaseInsensitiveEntry(result, component))
          chosen = *entry;
        else
          searching = false;
      }
    }
    result += chosen;
    result += '/';
  }
  if (result.size() > 1) result.pop_back();
  return result.empty() ? std::string(".") : result;
}

}  // namespace

std::string ParentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WorkingDirectory() {
  char* cwd = getcwd(nullptr, 0);
  std::string path = cwd ? cwd : ".";
  std::free(cwd);
  return path;
}

std::optional<std::string> DriveDirectory(char letter) {
  if (!IsAsciiLetter(letter)) return std::nullopt;
  letter = AsciiUpper(letter);
  const std::string variable = std::string("SCROLLDESK_DRIVE_") + letter;
  if (const char* value = std::getenv(variable.c_str()); value && *value) return std::string(value);
  if (letter == 'C') return std::string();
  return std::nullopt;
}

std::optional<std::string> ResolveExisting(std::string_view name) {
  auto path = LexicalPath(name);
  if (!path) return std::nullopt;
  return MatchExistingCase(*path);
}

std::optional<std::string> ResolveForCreate(std::string_view name) {
  // The directories and an existing file of the name are matched whatever their case (so saving "NOTES.TXT"
  // over "notes.txt" replaces it instead of making a second file); a new file gets the name as typed.
  return ResolveExisting(name);
}

namespace {

// Opens a path whose stat showed no FIFO, device or directory (O_NONBLOCK in case the name changes between the
// two) and makes sure the open file is a regular one. `info` receives its status.
int OpenCheckedRegular(const std::string& path, int flags, mode_t mode, struct stat& info) {
  const int fd = OpenRetrying(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) return -1;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if ((flags & O_ACCMODE) == O_RDONLY)
      close(fd);
    else
      SysClose(fd);
    errno = EINVAL;
    return -1;
  }
  return fd;
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, unsigned mode) {
  struct stat info;
  // Looked at before the open, since opening a device can act on it.
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  const int fd = OpenCheckedRegular(path, flags, static_cast<mode_t>(mode), info);
  if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

int OpenExistingForReading(std::string_view name, struct stat& info) {
  auto path = LexicalPath(name);
  if (!path) {
    errno = ENOENT;
    return -1;
  }
  // A name found as typed resolves to itself: every component exists as typed.
  if (stat(path->c_str(), &info) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return -1;
    *path = MatchExistingCase(*path);
    if (stat(path->c_str(), &info) != 0) return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    errno = EINVAL;
    return -1;
  }
  // O_NONBLOCK does nothing to a regular file that is read, so it stays.
  return OpenCheckedRegular(*path, O_RDONLY, 0, info);
}

bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool FileExists(std::string_view name) {
  if (CutAtNul(name).empty()) return false;
  const auto path = ResolveExisting(name);
  if (!path) return false;
  const int fd = OpenRegularFile(*path, O_RDONLY);
  if (fd < 0) return false;
  close(fd);
  return true;
}


void CurrentDrive(std::string& drive) {
  if (!drive.empty()) drive[0] = currentDriveLetter;
}

void SelectDrive(std::string_view drive) {
  drive = CutAtNul(drive);
  // Only letters name drives; the DOS rule (low five bits of the code) would turn digits and signs into
  // letters the user never meant.
  if (drive.empty() || !IsAsciiLetter(drive[0])) return;
  if (DriveDirectory(drive[0])) currentDriveLetter = AsciiUpper(drive[0]);
}

}  // namespace sd
