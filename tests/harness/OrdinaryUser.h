// Permission bits refuse root nothing, so a test of a refused permission run as root becomes an ordinary user
// for a scope: the paths it names are handed to that user first, and root comes back when the scope ends.
// Run by anyone else, nothing changes.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace sd::test {

class OrdinaryUser {
 public:
  // The user "nobody" by number, the same on every Debian system.
  static constexpr uid_t User = 65534;
  static constexpr gid_t Group = 65534;

  explicit OrdinaryUser(std::initializer_list<std::filesystem::path> owned) {
    if (geteuid() != 0) return;
    for (const std::filesystem::path& path : owned)
      if (::lchown(path.c_str(), User, Group) != 0) {
        problem_ = "cannot hand " + path.string() + " to user " + std::to_string(User);
        return;
      }
    if (::setegid(Group) != 0 || ::seteuid(User) != 0) {
      problem_ = "cannot become user " + std::to_string(User);
      if (::setegid(0) != 0) std::abort();
      return;
    }
    switched_ = true;
  }
  ~OrdinaryUser() {
    // Back to root: the saved user of the process is root still.
    if (switched_ && (::seteuid(0) != 0 || ::setegid(0) != 0)) std::abort();
  }
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  // Empty when the scope runs as a user whom permission bits bind; else why not (for GTEST_SKIP).
  const std::string& problem() const { return problem_; }

 private:
  bool switched_ = false;
  std::string problem_;
};

}  // namespace sd::test
