// The facts about a file that its replacement needs.
#include "services/FileReplacing.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace sd {

namespace {

bool InGroup(gid_t group) {
  if (group == getegid()) return true;
  const int count = getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = std::max(getgroups(count, groups.data()), 0);
  return std::find(groups.begin(), groups.begin() + got, group) != groups.begin() + got;
}

}  // namespace

std::string ParentOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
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
