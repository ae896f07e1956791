// Replacing a file by a complete new copy, and the facts about the file that its replacement needs.
#include "services/FileReplacing.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/RecoveryCopies.h"
#include "services/RewriteInPlace.h"
#include "services/SystemCalls.h"

namespace sd {

namespace {

// As many links as the kernel follows for one name.
constexpr int MaxLinkHops = 40;

bool InGroup(gid_t group) {
  if (group == getegid()) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = std::max(getgroups(count, groups.data()), 0);
  return std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

// A new, hidden file beside the target with the target's permissions, for the copy to be completed in before it
// replaces the target; its descriptor, or -1 with errno set.
int CreateTemporaryBeside(const ReplaceTarget& target, std::string& name) {
  name = TemporaryCopyPattern(ParentOf(target.path), BaseNameOf(target.path));
  const int fd = SysMakeTemporary(name.data(), O_CLOEXEC);
  if (fd < 0) return -1;
  if (fchmod(fd, target.mode) != 0) {
    const int error = errno;
    SysClose(fd);
    unlink(name.c_str());
    errno = error;
    return -1;
  }
  return fd;
}

// Whether a symbolic link may be followed to the file it names, by the rule the kernel applies to opening
// through one: in a directory where everyone may make files and only owners remove them (/tmp), only a link
// of the user's own or of the directory's owner is followed, so nobody can plant a link there that makes the
// user write somewhere else.
bool MayFollow(const std::string& link, const struct stat& info) {
  struct stat directory;
  if (stat(ParentOf(link).c_str(), &directory) != 0) return false;
  const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  return !shared || info.st_uid == geteuid() || info.st_uid == directory.st_uid;
}

// A link in a shared directory that the user may follow, else raises 70.
void RefuseLinkPlantedInSharedDirectory(const std::string& link, const struct stat& info) {
  if (!MayFollow(link, info)) Raise(PermissionDenied);
}

// The bytes, their date and time, and the sync that makes them durable before the copy is renamed: a delayed
// write error shows up here rather than after the rename.
bool WriteDurably(Descriptor& file, std::string_view bytes, const timespec* modified) {
  if (!WriteAll(file.get(), bytes)) return false;
  if (modified) {
    const timespec times[2] = {{0, UTIME_OMIT}, *modified};
    (void)futimens(file.get(), times);
  }
  return SysFsync(file.get()) == 0 && file.close();
}

}  // namespace

ReplaceTarget ReplaceTargetAt(const std::string& path, OtherThanAFile other) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) Raise(BadFileName);
  ReplaceTarget target{absolute.string(), NewFileMode()};
  struct stat existing;
  if (stat(target.path.c_str(), &existing) != 0) {
    if (errno != ENOENT) RaiseErrno(errno);
    target.path = LinkedFile(target.path, RefuseLinkPlantedInSharedDirectory);
    return target;
  }
  if (!S_ISREG(existing.st_mode)) {
    if (other == OtherThanAFile::Refused) Raise(PathFileAccessError);
    return target;  // the name itself is replaced, a symbolic link with it
  }
  target.path = LinkedFile(target.path, RefuseLinkPlantedInSharedDirectory);
  target.mode = existing.st_mode & 07777;
  target.exists = true;
  target.otherLinks = existing.st_nlink > 1;
  target.writable = UserMayWrite(target.path, existing);
  target.device = existing.st_dev;
  target.inode = existing.st_ino;
  return target;
}

ReplaceTarget ReplaceTargetFor(std::string_view name) {
  const auto resolved = ResolveForCreate(name);
  if (!resolved) Raise(PathNotFound);
  return ReplaceTargetAt(*resolved);
}

void ReplaceFile(const ReplaceTarget& target, std::string_view bytes, const timespec* modified, InPlace inPlace) {
  if (target.exists && !target.writable) Raise(PermissionDenied);
  const bool mayGoInPlace = target.exists && inPlace == InPlace::WhereNeeded;
  if (target.otherLinks && mayGoInPlace) return RewriteInPlace(target.path, bytes, modified);
  RemoveLeftTemporaryCopies(ParentOf(target.path), BaseNameOf(target.path));
  std::string temporary;
  errno = 0;
  Descriptor file(CreateTemporaryBeside(target, temporary));
  if (file.get() < 0) {
    // The directory takes no new file: an existing target can still be written where it lies.
    if (mayGoInPlace) return RewriteInPlace(target.path, bytes, modified);
    RaiseFailedCall(errno);
  }
  errno = 0;
  const bool written = WriteDurably(file, bytes, modified);
  const int error = errno;
  if (written && SysRename(temporary.c_str(), target.path.c_str()) == 0) {
    SyncDirectory(ParentOf(target.path));
    return;
  }
  const int renameError = errno;
  unlink(temporary.c_str());
  if (!written) RaiseFailedCall(error);
  // A complete copy that cannot be renamed into place (the target is a mount point, say) goes in place.
  if (mayGoInPlace) return RewriteInPlace(target.path, bytes, modified);
  RaiseFailedCall(renameError);
}

std::string LinkedFile(std::string path, const LinkCheck& check) {
  for (int hops = 0; hops < MaxLinkHops; ++hops) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    check(path, info);
    char linked[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), linked, sizeof linked - 1);
    if (length < 0) RaiseErrno(errno);
    const std::string text(linked, static_cast<std::size_t>(length));
    path = text.starts_with('/') ? text : ParentOf(path) + "/" + text;
  }
  RaiseErrno(ELOOP);
}

PiecewiseReplacement::PiecewiseReplacement(const ReplaceTarget& target) : target_(target.path) {
  if (target.exists && !target.writable) Raise(PermissionDenied);
  RemoveLeftTemporaryCopies(ParentOf(target.path), BaseNameOf(target.path));
  errno = 0;
  fd_ = CreateTemporaryBeside(target, temporary_);
  if (fd_ < 0) RaiseFailedCall(errno);
}

PiecewiseReplacement::~PiecewiseReplacement() { abandon(); }

void PiecewiseReplacement::abandon() {
  if (fd_ < 0) return;
  SysClose(fd_);
  fd_ = -1;
  unlink(temporary_.c_str());
}

// errno is cleared before the write, so a failure reports its own cause and never one left by an earlier call.
void PiecewiseReplacement::write(std::string_view bytes) {
  errno = 0;
  if (!WriteAll(fd_, bytes)) RaiseWriteFailure(errno);
}

void PiecewiseReplacement::commit() {
  errno = 0;
  const bool durable = SysFsync(fd_) == 0;
  const int fd = fd_;
  fd_ = -1;
  const bool closed = SysClose(fd) == 0 && durable;
  if (closed && SysRename(temporary_.c_str(), target_.c_str()) == 0) {
    SyncDirectory(ParentOf(target_));
    return;
  }
  const int error = errno;
  unlink(temporary_.c_str());
  RaiseFailedCall(error);
}

mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool UserMayWrite(const std::string& path, const struct stat& info) {
  const uid_t user = geteuid();
  if (user != 0) return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
  if (info.st_uid == user) return (info.st_mode & S_IWUSR) != 0;
  if (InGroup(info.st_gid)) return (info.st_mode & S_IWGRP) != 0;
  return (info.st_mode & S_IWOTH) != 0;
}

}  // namespace sd
