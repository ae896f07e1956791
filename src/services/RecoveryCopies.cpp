// The program's own temporary copies and recovery copies, and the notes that name the recovery copies.
#include "services/RecoveryCopies.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/SystemCalls.h"
#include "services/Text.h"

namespace sd {

namespace {

constexpr std::string_view TemporaryTag = ".scroll-desk-temp-";
constexpr std::string_view OldBytesTag = ".scroll-desk-old-";
constexpr std::string_view UnsavedTag = ".scroll-desk-unsaved-";
// The name an unsaved document without a name of its own is kept under.
constexpr std::string_view UnnamedDocument = "UNNAMED.TXT";
constexpr std::string_view NotePrefix = ".scroll-desk-recovery-";
constexpr std::string_view UniquePattern = "XXXXXX";  // what mkostemp replaces
constexpr std::string_view StateDirectoryName = "scroll-desk";
constexpr mode_t PrivateDirectoryMode = 0700;
// The part of the file's name that the names of its copies keep, so a copy's name stays within the 255 bytes
// a name may have.
constexpr std::size_t MaxStem = 200;
// Notes tried under one name before the next place is tried.
constexpr int NoteAttempts = 10;

// The longest name made from it has 1 + 200 + 18 + 6 = 225 bytes: the dot, the stem, the temporary
// tag and the unique part.
std::string Stem(const std::string& base) { return base.substr(0, MaxStem); }

std::string CopyName(const std::string& base, std::string_view tag, std::string_view unique) {
  return "." + Stem(base) + std::string(tag) + std::string(unique);
}

// The six characters mkostemp chose.
bool IsUniquePart(std::string_view text) {
  return text.size() == UniquePattern.size() &&
         std::all_of(text.begin(), text.end(), IsAsciiAlphanumeric);
}

// Uses lstat, so a symbolic link standing under a copy's name does not count, whatever it points
// to.
bool IsOwnRegularFile(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
}

std::vector<std::string> NamesStartingWith(const std::string& directory, std::string_view prefix) {
  std::vector<std::string> names;
  DIR* opened = opendir(directory.c_str());
  // A directory that cannot be opened gives the same empty list as one without such names. The
  // listing is complete and closed before a caller unlinks anything.
  if (!opened) return names;
  while (const dirent* entry = readdir(opened)) {
    const std::string_view name = entry->d_name;
    if (name.starts_with(prefix)) names.emplace_back(name);
  }
  closedir(opened);
  std::sort(names.begin(), names.end());
  return names;
}

std::string Desk() { return WorkingDirectory(); }

// The user's own directory for the program's state, ${XDG_STATE_HOME:-$HOME/.local/state}/scroll-desk; empty
// without an absolute HOME or XDG_STATE_HOME. A shared temporary directory is never used: another user could
// take the names there first.
std::string StateDirectoryPath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/" + std::string(StateDirectoryName);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/" + std::string(StateDirectoryName);
  return {};
}

// Only a directory of the user's own that nobody else may write holds notes and copies: not a link, which could
// lead anywhere, and not a directory where someone else could put names first.
bool IsPrivateDirectory(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The state directory when it is private; with `make`, it and the directories above it that are missing are
// made first, 0700. Empty when there is none to use.
std::string StateDirectory(bool make) {
  const std::string path = StateDirectoryPath();
  if (path.empty()) return {};
  if (make) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
      (void)mkdir(path.substr(0, slash).c_str(), PrivateDirectoryMode);
    (void)mkdir(path.c_str(), PrivateDirectoryMode);
  }
  return IsPrivateDirectory(path) ? path : std::string();
}

// Where notes go, in the order tried, and where they are looked for: the desk, then the state directory.
std::vector<std::string> NotePlaces(bool make) {
  std::vector<std::string> places;
  for (const std::string& place : {Desk(), StateDirectory(make)})
    if (!place.empty() && std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
  return places;
}

// The note is made before the copy takes its name, so a copy never stands without one; a note whose copy never
// came is removed at the next start.
std::string MakeNote(const std::string& copy, std::string_view unique) {
  for (const std::string& place : NotePlaces(true)) {
    for (int attempt = 0; attempt < NoteAttempts; ++attempt) {
      const std::string note = place + "/" + std::string(NotePrefix) + std::string(unique) +
                               (attempt == 0 ? "" : "-" + std::to_string(attempt));
      if (symlink(copy.c_str(), note.c_str()) == 0) {
        SyncDirectory(place);
        return note;
      }
      if (errno != EEXIST) break;
    }
  }
  return {};
}

}  // namespace

std::string TemporaryCopyPattern(const std::string& directory, const std::string& base) {
  return directory + "/" + CopyName(base, TemporaryTag, UniquePattern);
}

bool IsTemporaryCopyOf(std::string_view name, const std::string& base) {
  const std::string prefix = CopyName(base, TemporaryTag, "");
  return name.starts_with(prefix) && IsUniquePart(name.substr(prefix.size()));
}

void RemoveLeftTemporaryCopies(const std::string& directory, const std::string& base) {
  const std::string prefix = CopyName(base, TemporaryTag, "");
  for (const std::string& name : NamesStartingWith(directory, prefix)) {
    const std::string path = directory + "/" + name;
    // The listing has already matched the prefix, so the substr stays in range. What follows must
    // be exactly six letters or digits.
    if (IsUniquePart(std::string_view(name).substr(prefix.size())) && IsOwnRegularFile(path)) unlink(path.c_str());
  }
}

std::vector<std::string> RecoveryPlaces(const std::string& path) {
  std::vector<std::string> places{ParentOf(path)};
  for (const std::string& place : NotePlaces(true))
    if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
  return places;
}

namespace {

// The recovery copy of either kind: old bytes, or an unsaved document.
KeptOldBytes KeepCopy(const std::vector<std::string>& places, const std::string& base, std::string_view old,
                      std::string_view tag) {
  int error = EIO;
  for (const std::string& place : places) {
    std::string temporary = TemporaryCopyPattern(place, base);
    errno = 0;
    Descriptor file(SysMakeTemporary(temporary.data(), O_CLOEXEC));
    if (file.get() < 0) {
      error = errno;
      continue;
    }
    errno = 0;
    if (!WriteAll(file.get(), old) || SysFsync(file.get()) != 0 || !file.close()) {
      error = errno;
      unlink(temporary.c_str());
      continue;
    }
    const std::string_view unique = std::string_view(temporary).substr(temporary.size() - UniquePattern.size());
    KeptOldBytes kept{place + "/" + CopyName(base, tag, unique), {}};
    kept.note = MakeNote(kept.copy, unique);
    errno = 0;
    if (SysRename(temporary.c_str(), kept.copy.c_str()) != 0) {
      error = errno;
      unlink(temporary.c_str());
      if (!kept.note.empty()) unlink(kept.note.c_str());
      continue;
    }
    SyncDirectory(place);
    return kept;
  }
  RaiseFailedCall(error);
}

// The kind of a recovery copy by its name, if it is one: the tag, then the six characters mkostemp chose.
std::optional<RecoveryCopyKind> KindByName(const std::string& copy) {
  const std::string name = BaseNameOf(copy);
  for (const auto& [tag, kind] : {std::pair{OldBytesTag, RecoveryCopyKind::OldBytes},
                                  std::pair{UnsavedTag, RecoveryCopyKind::UnsavedDocument}}) {
    const std::size_t at = name.rfind(tag);
    if (at != std::string::npos && IsUniquePart(std::string_view(name).substr(at + tag.size()))) return kind;
  }
  return std::nullopt;
}

}  // namespace

KeptOldBytes KeepOldBytes(const std::vector<std::string>& places, const std::string& base, std::string_view old) {
  return KeepCopy(places, base, old, OldBytesTag);
}

KeptOldBytes KeepUnsavedDocument(const std::string& path, std::string_view bytes) {
  if (path.empty()) return KeepCopy(NotePlaces(true), std::string(UnnamedDocument), bytes, UnsavedTag);
  return KeepCopy(RecoveryPlaces(path), BaseNameOf(path), bytes, UnsavedTag);
}

RecoveryCopyKind KindOfRecoveryCopy(const std::string& copy) {
  return KindByName(copy).value_or(RecoveryCopyKind::OldBytes);
}

void DiscardOldBytes(const KeptOldBytes& kept) {
  // The copy goes first: a kill between the two steps leaves a note without a copy, which the next
  // start clears, rather than a copy that no note names.
  unlink(kept.copy.c_str());
  if (!kept.note.empty()) unlink(kept.note.c_str());
}

std::vector<std::string> RecoveryCopiesLeft() {
  std::vector<std::string> copies;
  for (const std::string& place : NotePlaces(false)) {
    for (const std::string& name : NamesStartingWith(place, NotePrefix)) {
      const std::string note = place + "/" + name;
      struct stat info;
      if (lstat(note.c_str(), &info) != 0 || !S_ISLNK(info.st_mode) || info.st_uid != geteuid()) continue;
      char linked[PATH_MAX];
      const ssize_t length = readlink(note.c_str(), linked, sizeof linked - 1);
      if (length <= 0) continue;
      const std::string copy(linked, static_cast<std::size_t>(length));
      const bool namedAsCopy = copy.starts_with('/') && KindByName(copy).has_value();
      if (namedAsCopy && IsOwnRegularFile(copy)) {
        if (std::find(copies.begin(), copies.end(), copy) == copies.end()) copies.push_back(copy);
        continue;
      }
      // A copy on a drive that is not there now (a stick taken out) may come back: its note stays.
      struct stat directory;
      if (stat(ParentOf(copy).c_str(), &directory) == 0) unlink(note.c_str());
    }
  }
  std::sort(copies.begin(), copies.end());
  return copies;
}

}  // namespace sd
