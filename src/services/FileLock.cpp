// Exclusive advisory locks on lock files.
#include "services/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileServices.h"

namespace sd {

namespace {

// Never through a link, never waiting on a FIFO, and kept from companion programs.
constexpr int LockOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

// A link at the lock file's name is refused as one planted by someone else would be: permission denied.
[[noreturn]] void RefuseLockFile(const std::string& lockFile, int error, const char* why) {
  const int number = error == ELOOP ? PermissionDenied : FailureForErrno(error);
  throw Failure(number, error, "the lock file " + BaseNameOf(lockFile) + " " + why);
}

}  // namespace

std::string LockFileFor(const std::string& directory, const std::string& base) {
  return directory + "/." + base + ".scroll-desk-lock";
}

HeldLock::~HeldLock() {
  if (fd_ >= 0) close(fd_);
}

HeldLock& HeldLock::operator=(HeldLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

// flock(2) rather than fcntl(2): its locks belong to the open file, so two opens in one process exclude each
// other as two processes do, and closing another descriptor of the file never drops the lock.
HeldLock TryExclusiveLock(const std::string& lockFile) {
  int fd = OpenRetrying(lockFile.c_str(), O_RDWR | O_CREAT | LockOpenFlags, 0666);
  int error = errno;
  // Another user's lock file, which this user may only read: a lock needs no more. Where there is none, the
  // refusal to make it is the failure.
  if (fd < 0 && error == EACCES) {
    fd = OpenRetrying(lockFile.c_str(), O_RDONLY | LockOpenFlags);
    if (fd < 0 && errno != ENOENT) error = errno;
  }
  if (fd < 0) {
    RefuseLockFile(lockFile, error, error == ELOOP ? "is a symbolic link" : "cannot be opened");
  }
  HeldLock lock(fd);
  struct stat info;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) RefuseLockFile(lockFile, EINVAL, "is not a regular file");
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return {};
    RefuseLockFile(lockFile, errno, "cannot be locked");
  }
  return lock;
}

}  // namespace sd
