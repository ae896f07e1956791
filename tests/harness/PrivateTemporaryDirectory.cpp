// Each test process gets a temporary directory of its own as TMPDIR, set before the first test starts and
// removed when the process ends, and in it a state directory of its own as XDG_STATE_HOME. The program keeps
// recovery copies and their notes in the state directory where the desk takes none, and reads them at its
// start: with one shared directory (or the user's real one), a copy that a test running beside this one keeps
// for a moment would appear in this one's start as a window it did not expect.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace sd::test {
namespace {

struct OwnTemporaryDirectory {
  std::string path;
  pid_t owner = 0;
};

OwnTemporaryDirectory& Own() {
  static OwnTemporaryDirectory own;
  return own;
}

void RemoveOwnTemporaryDirectory() {
  // A child process that ends through exit() must not take the parent's directory with it.
  if (Own().path.empty() || getpid() != Own().owner) return;
  std::error_code ignored;
  std::filesystem::remove_all(Own().path, ignored);
}

const bool madeOwnTemporaryDirectory = [] {
  std::string pattern = (std::filesystem::temp_directory_path() / "scroll-desk-tests-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) return false;
  // Open to every user, as the system's own is: tests that save as another user keep their copies here too.
  std::error_code ignored;
  std::filesystem::permissions(pattern, std::filesystem::perms::all | std::filesystem::perms::sticky_bit, ignored);
  Own() = {pattern, getpid()};
  setenv("TMPDIR", pattern.c_str(), 1);
  // Made now, by the user the tests start as, so that a test run as another user cannot take it first.
  const std::string state = pattern + "/state";
  if (mkdir(state.c_str(), 0700) == 0) setenv("XDG_STATE_HOME", state.c_str(), 1);
  std::atexit(RemoveOwnTemporaryDirectory);
  return true;
}();

}  // namespace
}  // namespace sd::test
