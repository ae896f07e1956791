// Opening, reading, writing and closing file descriptors.
#include "services/FileDescriptors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "services/SystemCalls.h"

namespace sd {

namespace {

// Repeats interrupted calls and carries whole reads and writes through to their end, with the
// reason for a failure left in errno. ReadAll grows its text through ReadRetrying, WriteAll
// shrinks its view by what each write took, and Descriptor owns one descriptor until close or
// destruction.
constexpr std::size_t ReadPieceBytes = 1 << 16;

}  // namespace

int OpenRetrying(const char* path, int flags, mode_t mode) {
  int fd;
  do fd = SysOpen(path, flags, mode);
  while (fd < 0 && errno == EINTR);
  return fd;
}

ssize_t ReadRetrying(int fd, void* buffer, std::size_t count) {
  ssize_t got;
  do got = ::read(fd, buffer, count);
  while (got < 0 && errno == EINTR);
  return got;
}

ssize_t PreadRetrying(int fd, void* buffer, std::size_t count, off_t offset) {
  ssize_t got;
  do got = ::pread(fd, buffer, count, offset);
  while (got < 0 && errno == EINTR);
  return got;
}

std::optional<std::string> ReadAll(int fd, std::size_t limit) {
  std::string bytes;
  while (bytes.size() < limit) {
    const std::size_t piece = std::min(ReadPieceBytes, limit - bytes.size());
    const std::size_t had = bytes.size();
    // Grown first to give the read room, then cut back to what arrived: 100 bytes read into a
    // 65536-byte piece leave had + 100. A short read does not end the loop, only 0 or the limit
    // does.
    bytes.resize(had + piece);
    const ssize_t got = ReadRetrying(fd, bytes.data() + had, piece);
    if (got < 0) return std::nullopt;
    bytes.resize(had + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    errno = 0;  // a failure is reported with this write's errno, never an older one
    const ssize_t written = SysWrite(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // Also covers a write that failed but left errno at 0, so false comes with a reason.
      if (written == 0 || errno == 0) errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

void SyncDirectory(const std::string& directory) {
  Descriptor opened(OpenRetrying(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (opened.get() >= 0) (void)SysFsyncDirectory(opened.get());
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) SysClose(fd_);
}

bool Descriptor::close() {
  const int fd = fd_;
  // Cleared before the call so that the destructor does not close the same number again, when it
  // may already belong to another file.
  fd_ = -1;
  return SysClose(fd) == 0 || errno == EINTR;
}

}  // namespace sd
