// The program's own files of fixed name: which links are followed to them, and the checks before they are
// replaced or appended to.
#include "services/OwnFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"
#include "services/SystemCalls.h"

namespace sd {

namespace {

// What stands at the end of the user's own links from the name.
struct OwnFile {
  std::string path;       // the name itself, or the file the user's own links lead to
  bool exists = false;    // something other than a link stands there (`info`)
  struct stat info {};
};

// Follows the links at the name while each is the user's own; another user's link is refused whatever the
// directory's mode, also for root, and the kernel's own protection of links is not relied on.
OwnFile FollowOwnLinks(const std::string& path) {
  const std::string shown = BaseNameOf(path);
  OwnFile file{LinkedFile(path, [&](const std::string&, const struct stat& link) {
    if (link.st_uid != geteuid()) Raise(PermissionDenied, shown + " is a link of another user: not followed");
  })};
  if (lstat(file.path.c_str(), &file.info) != 0) {
    if (errno != ENOENT) RaiseErrno(errno);
    return file;  // a new file, made at the name or where the user's own link points
  }
  file.exists = true;
  // A link of the user's own could still lead to a file of another user's that the user may write.
  if (file.path != path && S_ISREG(file.info.st_mode) && file.info.st_uid != geteuid())
    Raise(PermissionDenied, shown + " leads to a file of another user: not written");
  return file;
}

// Refuses a file that is not appended to: something other than a regular file (75), another user's file or one
// with further hard links, which could be someone else's file linked to the name (70).
void RefuseUnlessOwnSingleFile(const struct stat& info, const std::string& shown) {
  if (!S_ISREG(info.st_mode)) Raise(PathFileAccessError, shown + " is no regular file: not written");
  if (info.st_uid != geteuid()) Raise(PermissionDenied, shown + " is a file of another user: not written");
  if (info.st_nlink > 1) Raise(PermissionDenied, shown + " has further hard links: not written");
}

}  // namespace

ReplaceTarget OwnFileTarget(const std::string& path, OtherThanAFile other) {
  std::error_code error;
  const std::string absolute = std::filesystem::absolute(path, error).string();
  if (error) Raise(BadFileName);
  const OwnFile file = FollowOwnLinks(absolute);
  ReplaceTarget target{file.path, NewFileMode()};
  if (!file.exists) return target;
  if (!S_ISREG(file.info.st_mode)) {
    if (other == OtherThanAFile::Refused) Raise(PathFileAccessError, BaseNameOf(absolute) + " is no regular file");
    target.path = absolute;  // the name itself is replaced, the user's own link with it
    return target;
  }
  // Another user's file at the name itself is replaced as a new file would be: never written, its owner's bytes
  // kept in the file they still own.
  if (file.info.st_uid != geteuid()) return target;
  target.mode = file.info.st_mode & 07777;
  target.exists = true;
  target.otherLinks = file.info.st_nlink > 1;
  target.writable = UserMayWrite(target.path, file.info);
  target.device = file.info.st_dev;
  target.inode = file.info.st_ino;
  return target;
}

void ReplaceOwnFile(const std::string& path, std::string_view bytes, OtherThanAFile other) {
  ReplaceFile(OwnFileTarget(path, other), bytes, nullptr, InPlace::Never);
}

int OpenOwnFileForAppending(const std::string& path) {
  const std::string shown = BaseNameOf(path);
  const OwnFile file = FollowOwnLinks(path);
  // Looked at before the open, since opening a device can act on it.
  if (file.exists) RefuseUnlessOwnSingleFile(file.info, shown);
  // O_NOFOLLOW: a link put at the name since it was looked at is not opened; never O_TRUNC, so nothing is lost
  // before the open file has passed the checks.
  const int fd = OpenRetrying(file.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                              0666);
  if (fd < 0) {
    if (errno == ELOOP) Raise(PermissionDenied, shown + " became a link: not followed");
    return -1;
  }
  struct stat opened;
  if (fstat(fd, &opened) != 0) {
    const int error = errno;
    SysClose(fd);
    RaiseErrno(error);
  }
  try {
    RefuseUnlessOwnSingleFile(opened, shown);
  } catch (const Failure&) {
    SysClose(fd);
    throw;
  }
  return fd;
}

}  // namespace sd
