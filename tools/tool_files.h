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
#include <optional>
#include <stdexcept>
#include <string>

#include "services/Failure.h"
#include "services/FileDescriptors.h"
#include "services/FileReplacing.h"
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
  // One byte past the limit tells a file that grew while it was read.
  const std::optional<std::string> content = ReadAll(fd, kMostBytesRead + 1);
  if (!content) throw ToolError("cannot read " + name + ": " + ErrnoText());
  if (content->size() > kMostBytesRead) throw ToolError(tooLarge);
  return *content;
}

// Replaces the target by a complete new copy renamed over it, as the program saves its files
// (services/FileReplacing.h) but never in place: the target is always either the old file or the complete new
// one, and a hard link to the old file (a desk that shares its book files) keeps the old text. An existing file
// keeps its permissions, a new one gets the usual ones.
inline void ReplaceFile(const std::filesystem::path& target, const std::string& bytes) {
  std::error_code ignored;
  try {
    sd::ReplaceFile(ReplaceTargetAt(std::filesystem::absolute(target, ignored).string()), bytes, nullptr, InPlace::Never);
  } catch (const Failure& failure) {
    if (failure.error() != 0) throw ToolError("cannot write " + target.string() + ": " + std::strerror(failure.error()));
    // Refused before anything was written: what stands at the target's name.
    const std::string reason = failure.number() == PathFileAccessError ? "it is no regular file"
                               : failure.number() == PermissionDenied  ? "Permission denied"
                                                                       : "failure " + std::to_string(failure.number());
    throw ToolError("cannot replace " + target.string() + ": " + reason);
  }
}

}  // namespace sd::tools
