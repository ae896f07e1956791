// Opening, writing and closing file descriptors.
#include "services/FileDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "services/SystemCalls.h"

namespace sd {

int OpenRetrying(const char* path, int flags, mode_t mode) {
  int fd;
  do fd = SysOpen(path, flags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    errno = 0;  // a failure is reported with this write's errno, never an older one
    const ssize_t written = SysWrite(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0 || errno == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) SysClose(fd_);
}

bool Descriptor::close() {
  const int fd = fd_;
  fd_ = -1;
  return SysClose(fd) == 0;
}

}  // namespace sd
