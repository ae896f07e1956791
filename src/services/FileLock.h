// Exclusive advisory locks on a lock file of the program's own beside the file they guard (".NAME.scroll-desk-
// lock"), so that one process at a time writes that file: a file replaced by rename changes its inode with every
// write, the lock file stays. The lock file is never written or truncated; it is opened without following a
// link, and a read-only open serves as well, so one that another user of a shared desk made still takes the
// lock.
#pragma once

#include <string>

namespace sd {

// The lock file that guards the file named `base` in the directory.
std::string LockFileFor(const std::string& directory, const std::string& base);

// A held lock: released when dropped (or when the process ends, however it ends).
class HeldLock {
 public:
  HeldLock() = default;
  explicit HeldLock(int fd) : fd_(fd) {}
  ~HeldLock();
  HeldLock(HeldLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  HeldLock& operator=(HeldLock&& other) noexcept;
  HeldLock(const HeldLock&) = delete;
  HeldLock& operator=(const HeldLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Takes the lock of the lock file at the path without waiting; a lock that is not held when another process
// holds it. Raises with words when the lock file cannot be used: a symbolic link or something other than a
// regular file at its name, or one that cannot be opened.
HeldLock TryExclusiveLock(const std::string& lockFile);

}  // namespace sd
