// A directory replaced whole: checked and cleaned up beside before the work, written apart, exchanged in one step.
#include "whole_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "services/FileReplacing.h"
#include "tool_files.h"

namespace sd::tools {
namespace {

namespace fs = std::filesystem;

// mkdtemp's six characters after the prefix.
constexpr std::string_view kUniqueSuffix = "XXXXXX";

// The target as it is replaced: absolute, through symbolic links (which stay and point to the new files), and
// without a trailing separator.
fs::path ResolvedTarget(const fs::path& target) {
  std::error_code error;
  fs::path path = fs::weakly_canonical(fs::absolute(target, error), error);
  if (error) throw ToolError("cannot use " + target.string() + ": " + error.message());
  if (!path.has_filename()) path = path.parent_path();
  if (!path.has_filename() || path == path.root_path())
    throw ToolError("cannot replace " + target.string() + " whole: give a directory of its own");
  return path;
}

bool HoldsOnlyOwnEntries(const fs::path& directory, const OwnEntry& isOwn, std::string* foreign = nullptr) {
  std::error_code error;
  for (fs::directory_iterator entry(directory, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (isOwn(name)) continue;
    if (foreign) *foreign = name;
    return false;
  }
  return !error;
}

// The target is a directory the user may write that holds only the tool's own files, or is not there yet.
void CheckTarget(const fs::path& target, const std::string& shown, const OwnEntry& isOwn) {
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return;
    throw ToolError("cannot use " + shown + ": " + ErrnoText());
  }
  if (!S_ISDIR(info.st_mode)) throw ToolError(shown + " is not a directory");
  if (!UserMayWrite(target.string(), info)) throw ToolError(shown + " is read-only: its files are not replaced");
  std::string foreign;
  if (!HoldsOnlyOwnEntries(target, isOwn, &foreign)) {
    if (foreign.empty()) throw ToolError("cannot read the directory " + shown + ": " + ErrnoText());
    throw ToolError(shown + " holds " + foreign +
                    ", which is not the importer's: a translation is imported into a directory of its own");
  }
}

// New directories of earlier runs that were stopped (killed, or out of room) before they were put in place: a
// directory of the prefix's name, no longer locked by the run that made it, holding only the tool's own files.
void RemoveStrays(const fs::path& parent, const std::string& prefix, const OwnEntry& isOwn) {
  std::error_code error;
  for (fs::directory_iterator entry(parent, error), end; !error && entry != end; entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (!name.starts_with(prefix) || name.size() != prefix.size() + kUniqueSuffix.size()) continue;
    std::error_code ignored;
    if (entry->is_symlink(ignored) || !entry->is_directory(ignored)) continue;
    const int fd = ::open(entry->path().c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && HoldsOnlyOwnEntries(entry->path(), isOwn))
      fs::remove_all(entry->path(), ignored);
    ::close(fd);
  }
}

// A new, hidden directory of the prefix's name in the parent.
fs::path MakeUniqueDirectory(const fs::path& parent, const std::string& prefix) {
  std::string name = (parent / (prefix + std::string(kUniqueSuffix))).string();
  if (::mkdtemp(name.data()) == nullptr)
    throw ToolError("cannot make a directory in " + parent.string() + ": " + ErrnoText());
  return name;
}

mode_t DirectoryModeFor(const fs::path& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0777 & ~mask;
}

void SyncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

fs::path NearestExisting(const fs::path& path) {
  fs::path existing = path;
  struct stat info {};
  while (::lstat(existing.c_str(), &info) != 0 && errno == ENOENT) {
    if (!existing.has_relative_path()) break;
    existing = existing.parent_path();
    if (existing.empty()) return ".";
  }
  return existing;
}

std::string NewDirectoryPrefix(const fs::path& target) { return "." + target.filename().string() + ".import-"; }

NewDirectory::NewDirectory(const fs::path& target, OwnEntry isOwn)
    : target_(ResolvedTarget(target)), isOwn_(std::move(isOwn)) {
  const std::string shown = target.string();
  CheckTarget(target_, shown, isOwn_);
  // The new directory is made in the target's parent, or in what of its parents is there yet.
  const fs::path existing = NearestExisting(target_.parent_path());
  struct stat info {};
  if (::stat(existing.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    throw ToolError("cannot make " + shown + ": " + existing.string() + " is not a directory");
  if (!UserMayWrite(existing.string(), info))
    throw ToolError(existing.string() + " is read-only: " + shown + " cannot be made or replaced there");
  if (existing == target_.parent_path()) RemoveStrays(existing, NewDirectoryPrefix(target_), isOwn_);
}

NewDirectory::~NewDirectory() {
  if (lock_ >= 0) ::close(lock_);
  std::error_code ignored;
  if (!path_.empty()) fs::remove_all(path_, ignored);
  if (placed_ || firstMadeParent_.empty()) return;
  // The parents made for a target that never came are empty again: they go too, innermost first.
  for (fs::path parent = target_.parent_path();; parent = parent.parent_path()) {
    if (::rmdir(parent.c_str()) != 0 || parent == firstMadeParent_) break;
  }
}

const fs::path& NewDirectory::make() {
  if (!path_.empty()) return path_;
  const fs::path parent = target_.parent_path();
  fs::path missing;
  for (fs::path p = parent; !fs::exists(p) && p.has_relative_path(); p = p.parent_path()) missing = p;
  std::error_code error;
  fs::create_directories(parent, error);
  if (error) throw ToolError("cannot make " + parent.string() + ": " + error.message());
  firstMadeParent_ = missing;
  path_ = MakeUniqueDirectory(parent, NewDirectoryPrefix(target_));
  lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0 || ::fchmod(lock_, DirectoryModeFor(target_)) != 0)
    throw ToolError("cannot prepare " + path_.string() + ": " + ErrnoText());
  return path_;
}

void NewDirectory::putInPlace() {
  make();
  (void)::fsync(lock_);  // the new directory's entries are on the drive before it takes the target's place
  const fs::path parent = target_.parent_path();
  auto fail = [&](const std::string& what) { throw ToolError(what + " " + target_.string() + ": " + ErrnoText()); };
  struct stat info {};
  if (::lstat(target_.c_str(), &info) != 0) {
    if (errno != ENOENT) fail("cannot look at");
    if (::rename(path_.c_str(), target_.c_str()) != 0) fail("cannot put in place");
    path_.clear();
  } else if (::renameat2(AT_FDCWD, path_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) fail("cannot put in place");
    // A file system without the exchange: the old directory steps aside first. For that moment the target is
    // missing; a run killed right then leaves the old files whole beside it, for the next run (an import anew)
    // to remove.
    const fs::path aside = MakeUniqueDirectory(parent, NewDirectoryPrefix(target_));
    if (::rename(target_.c_str(), aside.c_str()) != 0) {
      const std::string why = ErrnoText();
      ::rmdir(aside.c_str());
      throw ToolError("cannot put in place " + target_.string() + ": " + why);
    }
    if (::rename(path_.c_str(), target_.c_str()) != 0) {
      const std::string why = ErrnoText();
      (void)::rename(aside.c_str(), target_.c_str());
      throw ToolError("cannot put in place " + target_.string() + ": " + why);
    }
    path_ = aside;  // removed with the old files
  }
  // After the exchange the new directory's name holds the old files, which the destructor removes.
  placed_ = true;
  SyncDirectory(parent);
}

}  // namespace sd::tools
