// File work the command-line tools share: reading a whole file, and replacing a file by a complete new copy,
// so a failed run never leaves a target half written. Failures are ToolErrors with a message for the user.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace sd::tools {

class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline std::string ErrnoText() { return std::strerror(errno); }

inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError("cannot read " + path.string() + ": " + ErrnoText());
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) throw ToolError("cannot read " + path.string());
  return content.str();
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
