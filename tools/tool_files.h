// File work the command-line tools share: reading a whole regular file of a bounded size, and replacing a file by a complete new copy,
// so a failed run never leaves a target half written. Failures are ToolErrors with a message for the user.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "services/FileDescriptors.h"
#include "services/FileServices.h"

namespace sd::tools {

class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline std::string ErrnoText() { return std::strerror(errno); }

// Far above any file the tools read: the King James listing is 4.5 MB, a book file a few hundred kB.
inline constexpr std::uintmax_t kMostBytesRead = std::uintmax_t{64} << 20;

// Reads a regular file whole. A device, a FIFO or a directory is refused before it is read (it could be endless,
// as /dev/zero, or never answer), and so is a file larger than kMostBytesRead.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  const std::string name = path.string();
  const std::string tooLarge = name + " is larger than " + std::to_string(kMostBytesRead >> 20) +
                               " MB, far more than any Bible text; it is not read";
  const int fd = OpenRegularFile(name, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == EINVAL)
      throw ToolError(name + " is not a regular file (a device, a FIFO or a directory); only files are read");
    throw ToolError("cannot read " + name + ": " + ErrnoText());
  }
  Descriptor file(fd);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && static_cast<std::uintmax_t>(info.st_size) > kMostBytesRead) throw ToolError(tooLarge);
  std::string content;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw ToolError("cannot read " + name + ": " + ErrnoText());
    if (got == 0) return content;
    content.append(buffer, static_cast<std::size_t>(got));
    if (content.size() > kMostBytesRead) throw ToolError(tooLarge);  // it grew while being read
  }
}

// Writes a hidden temporary file beside the target and renames it into place, so the
// target is always either the old file or the complete new one.
inline void ReplaceFile(const std::filesystem::path& target, const std::string& bytes, mode_t fileMode) {
  const std::filesystem::path directory = target.parent_path().empty() ? "." : target.parent_path();
  std::string temporary = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = mkstemp(temporary.data());
  if (fd < 0) throw ToolError("cannot create a file in " + directory.string() + ": " + ErrnoText());
  auto fail = [&](const std::string& what) {
    std::string message = what + " " + target.string() + ": " + ErrnoText();
    if (fd >= 0) close(fd);
    unlink(temporary.c_str());
    throw ToolError(message);
  };
  const char* data = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) fail("cannot write");
    data += written;
    left -= static_cast<size_t>(written);
  }
  if (fchmod(fd, fileMode) != 0) fail("cannot set the permissions of");
  if (fsync(fd) != 0) fail("cannot write");
  int closed = close(fd);
  fd = -1;
  if (closed != 0) fail("cannot write");
  if (rename(temporary.c_str(), target.c_str()) != 0) fail("cannot replace");
}

}  // namespace sd::tools
