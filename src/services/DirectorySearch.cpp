// Directory search by DOS wildcard pattern on Unix: the pattern's directory is listed once at FindFirstFile,
// filtered by the DOS attribute rules, sorted by name, and handed out one entry at a time.
//
// Unix entries get DOS attributes so: a directory 16; a name starting with "." is hidden (2), as the shell's
// "ls" hides it; FIFOs, sockets and devices are system entries (4); a regular file is archive (32), and
// read-only (1) when it has no owner write bit or we cannot write it. ".." is offered with the directory bit
// (except in "/") so that a browser listing directories can go up; "." never is. Names split into name and
// extension at their last dot that is not the first character ("a.tar.gz": "a.tar" and "gz"; ".profile" has
// no extension); patterns split the same way.
#include "services/DirectorySearch.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <ctime>
#include <optional>
#include <vector>

#include "services/FileServices.h"
#include "services/Text.h"

namespace sd {
namespace {

constexpr int NoSuchFile = 2;
constexpr int PathNotFound = 3;
constexpr int AccessDenied = 5;
constexpr int NoMoreFiles = 18;
constexpr int AttributesNeedingMask = HiddenAttribute | SystemAttribute | VolumeLabelAttribute | DirectoryAttribute;

struct FoundEntry {
  std::string name;
  int attribute = 0;
};

// The search of the run: the matching entries of the last FindFirstFile, the next one to hand out, and the
// last entry found (whose name FoundName reports).
struct FindRecord {
  std::vector<FoundEntry> entries;
  std::size_t next = 0;
  FoundEntry found;
};
FindRecord findRecord;

// One part (name or extension) against its pattern part: "?" is one character or, past the end of the name,
// nothing; "*" takes the rest of the part.
bool MatchesPart(std::string_view pattern, std::string_view part) {
  std::size_t i = 0;
  for (; i < pattern.size(); ++i) {
    const char p = pattern[i];
    if (p == '*') return true;
    if (p == '?') continue;
    if (i >= part.size() || AsciiLower(p) != AsciiLower(part[i])) return false;
  }
  return i >= part.size();
}

std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || name == "..") return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

std::optional<FoundEntry> DescribeEntry(const std::string& directory, const std::string& name) {
  const std::string path = (directory == "/" ? "/" : directory + "/") + name;
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return std::nullopt;  // a dangling link lists as nothing
  FoundEntry entry;
  entry.name = name;
  if (S_ISDIR(info.st_mode)) {
    entry.attribute = DirectoryAttribute;
  } else if (S_ISREG(info.st_mode)) {
    entry.attribute = ArchiveAttribute;
    if ((info.st_mode & S_IWUSR) == 0 || access(path.c_str(), W_OK) != 0) entry.attribute |= ReadOnlyAttribute;
  } else {
    entry.attribute = SystemAttribute;
  }
  if (name[0] == '.' && name != "..") entry.attribute |= HiddenAttribute;
  return entry;
}

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Qualifies(int attribute, int mask) { return (attribute & AttributesNeedingMask & ~mask) == 0; }

void TakeNext(int& result) {
  if (findRecord.next >= findRecord.entries.size()) {
    result = NoMoreFiles;
    return;
  }
  findRecord.found = findRecord.entries[findRecord.next++];
  result = 0;
}

bool IsRoot(const std::string& directory) {
  char* real = realpath(directory.c_str(), nullptr);
  const bool root = real && std::string_view(real) == "/";
  free(real);
  return root;
}

}  // namespace

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  // The pattern splits like a name, so ".PROFILE" names the file ".profile" and ".*" every dot-file.
  const auto [namePattern, extensionPattern] = SplitExtension(pattern);
  const auto [base, extension] = SplitExtension(name);
  return MatchesPart(namePattern, base) && MatchesPart(extensionPattern, extension);
}

void FindFirstFile(std::string_view pattern, int attributeMask, int& result) {
  std::string text(CutAtNul(pattern));
  if (text.empty()) {
    result = -1;
    return;
  }
  findRecord.entries.clear();
  findRecord.next = 0;

  std::replace(text.begin(), text.end(), '\\', '/');
  // The directory part keeps any drive ("D:") and ends before the last "/"; the rest is the name pattern.
  const std::size_t nameStart = [&] {
    const auto slash = text.rfind('/');
    if (slash != std::string::npos) return slash + 1;
    return (text.size() >= 2 && text[1] == ':') ? std::size_t{2} : std::size_t{0};
  }();
  const std::string namePattern = text.substr(nameStart);
  std::string directoryPart = text.substr(0, nameStart);
  if (directoryPart.size() > 1 && directoryPart.back() == '/' && directoryPart[directoryPart.size() - 2] != ':')
    directoryPart.pop_back();  // "data/" is the directory data; "/" and "D:/" stay roots

  const auto directory = ResolveExisting(directoryPart);
  if (!directory || !IsDirectory(*directory)) {
    result = PathNotFound;
    return;
  }
  DIR* dir = opendir(directory->c_str());
  if (!dir) {
    result = errno == EACCES ? AccessDenied : PathNotFound;
    return;
  }
  std::vector<std::string> names;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || (name == ".." && IsRoot(*directory))) continue;
    if (MatchesWildcard(namePattern, name)) names.emplace_back(name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    if (auto entry = DescribeEntry(*directory, name); entry && Qualifies(entry->attribute, attributeMask))
      findRecord.entries.push_back(std::move(*entry));

  if (findRecord.entries.empty()) {
    const bool wildcards = namePattern.find_first_of("*?") != std::string::npos;
    result = wildcards ? NoMoreFiles : NoSuchFile;
    return;
  }
  TakeNext(result);
}

void FindNextFile(int& result) { TakeNext(result); }

void FoundName(std::string& name, int& length) {
  if (name.size() < 12) {
    length = -1;
    return;
  }
  const std::string& found = findRecord.found.name;
  if (name.size() < found.size()) name.resize(found.size(), ' ');
  std::copy(found.begin(), found.end(), name.begin());
  length = static_cast<int>(found.size());
}

void CurrentDirectory(std::string& directory, int& length) {
  std::string drive = " ";
  CurrentDrive(drive);
  std::string path = DriveDirectory(drive[0]).value_or(std::string());
  if (path.empty() || path[0] != '/') {
    const std::string workingDirectory = WorkingDirectory();
    path = path.empty() ? workingDirectory : workingDirectory + "/" + path;
  }
  if (char* real = realpath(path.c_str(), nullptr)) {
    path = real;
    free(real);
  }
  const auto first = path.find_first_not_of('/');
  const auto last = path.find_last_not_of('/');
  path = first == std::string::npos ? std::string() : path.substr(first, last - first + 1);
  // A Unix path may be longer than the 63 characters of DOS: the text grows rather than cut the path.
  if (directory.size() < path.size() + 1) directory.resize(path.size() + 1, '\0');
  std::copy(path.begin(), path.end(), directory.begin());
  directory[path.size()] = '\0';
  length = static_cast<int>(path.size());
}

}  // namespace sd
