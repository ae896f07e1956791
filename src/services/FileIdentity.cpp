// A file's identity and state from its status.
#include "services/FileIdentity.h"

#include <filesystem>
#include <system_error>

namespace sd {

namespace {

// Purely textual after the working directory is put in front: "/a/./b/../c" becomes "/a/c", and
// symbolic links are not resolved.
std::string ComparablePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // Without a working directory to build on, the path is normalized as given instead of throwing.
  return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

}  // namespace

FileIdentity IdentityOf(const std::string& path, const struct stat& info) {
  return {ComparablePath(path), info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

std::optional<FileIdentity> CurrentIdentity(const std::string& path) {
  struct stat info{};
  // stat follows links, so a link's path is paired with its target's inode, size and time; any
  // failure, not just a missing file, gives nullopt.
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return IdentityOf(path, info);
}

bool SameFileUnchanged(const FileIdentity& before, const FileIdentity& now) {
  // Device and inode reveal a replaced file, size and time one rewritten in place.
  return before.path == now.path && before.device == now.device && before.inode == now.inode &&
         before.size == now.size && before.modified.tv_sec == now.modified.tv_sec &&
         before.modified.tv_nsec == now.modified.tv_nsec;
}

}  // namespace sd
