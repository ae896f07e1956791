// Saves killed at every step. A child process runs the save and is killed (SIGKILL) as the save's n-th system
// call of the writing seam is about to be made, for n = 1, 2, ... until the save runs through. After each kill
// the user finds the old file whole, the new one whole, or the old bytes in a recovery copy that the next start
// names; and the next save of the file leaves nothing of the killed one behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/SaveDocument.h"
#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "services/RecoveryCopies.h"
#include "services/ServiceTestSupport.h"
#include "services/SystemCalls.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

std::size_t KillAt = 0;
void KillAtTheArmedCall(std::size_t call) {
  if (call == KillAt) raise(SIGKILL);
}

// Runs the save in a child that is killed before its n-th counted call; false when it ran through instead.
bool KilledAt(std::size_t n, const std::function<void()>& armChild, const std::function<void()>& save) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    StartCountingCalls();
    armChild();
    KillAt = n;
    Faults.beforeCall = KillAtTheArmedCall;
    try {
      save();
    } catch (...) {
      _exit(2);
    }
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save failed in the child";
  return false;
}

const std::string NewBytes = "the new text\r\n";
std::string OldBytes() {
  std::string bytes;
  for (int line = 1; line <= 2000; ++line) bytes += "old line " + std::to_string(line) + "\r\n";
  return bytes;
}

struct KilledSave {
  const char* name;
  bool exists;      // doc.txt is there before the save
  bool secondLink;  // and has a further hard link, link.txt
  std::function<void()> armChild;  // a fault the save meets in the child
};

void CheckEveryKill(const KilledSave& c) {
  const std::string old = OldBytes();
  const auto save = [] { SaveDocumentAs("doc.txt", NewBytes); };
  std::size_t kills = 0;
  for (std::size_t n = 1;; ++n) {
    ScratchDirectory directory;
    fs::create_directory("state");
    const ScopedEnvironment state("XDG_STATE_HOME", (directory.path() / "state").string());
    if (c.exists) WriteFile("doc.txt", old);
    if (c.secondLink) fs::create_hard_link("doc.txt", "link.txt");
    if (!KilledAt(n, c.armChild, save)) break;
    ++kills;
    const std::string step = std::string(c.name) + ", killed at call " + std::to_string(n);

    // What the user finds: the program's next start names the recovery copies.
    const std::vector<std::string> named = RecoveryCopiesLeft();
    const std::string found = fs::exists("doc.txt") ? ReadFile("doc.txt") : "<none>";
    const bool whole = found == NewBytes || found == (c.exists ? old : "<none>");
    for (const std::string& copy : named) EXPECT_EQ(ReadFile(copy), old) << step << ": " << copy;
    EXPECT_TRUE(whole || named.size() == 1) << step << ": the file holds " << found.size()
                                            << " bytes, neither old nor new, and no copy is named";
    if (c.secondLink) {
      EXPECT_EQ(ReadFile("link.txt"), found) << step;
    }

    // The next save of the file: complete, and nothing of the killed save left but the copies named.
    ASSERT_NO_THROW(save()) << step;
    EXPECT_EQ(ReadFile("doc.txt"), NewBytes) << step;
    std::vector<std::string> expected{"doc.txt", "state"};
    if (c.secondLink) expected.push_back("link.txt");
    std::size_t notes = 0;
    for (const std::string& name : NamesIn(".")) {
      const bool namedCopy =
          std::find(named.begin(), named.end(), (directory.path() / name).string()) != named.end();
      if (name.find("scroll-desk-recovery-") != std::string::npos) ++notes;
      EXPECT_TRUE(namedCopy || name.find("scroll-desk-recovery-") != std::string::npos ||
                  std::find(expected.begin(), expected.end(), name) != expected.end())
          << step << ": left " << name;
    }
    EXPECT_EQ(notes, named.size()) << step << ": a note without its copy";
    EXPECT_TRUE(!fs::exists("state/scroll-desk") || NamesIn("state/scroll-desk").empty()) << step;
  }
  EXPECT_GT(kills, 3u) << c.name << ": the save makes too few calls to be killed in";
}

void PrintTo(const KilledSave& c, std::ostream* out) { *out << c.name; }

class KilledSaves : public ::testing::TestWithParam<KilledSave> {};

TEST_P(KilledSaves, LeaveTheOldFileTheNewOneOrANamedCopyOfTheOld) { CheckEveryKill(GetParam()); }

const KilledSave Cases[] = {
    {"over a file", true, false, [] {}},
    {"as a new file", false, false, [] {}},
    {"over a file with a second link", true, true, [] {}},
    // The copy beside it cannot be made: the file is written in place.
    {"over a file in a directory that takes no new file", true, false,
     [] { ArmFault(SystemCall::Open, 1, EACCES); }},
};

std::string CaseName(const ::testing::TestParamInfo<KilledSave>& info) {
  std::string name;
  for (const char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Saves, KilledSaves, ::testing::ValuesIn(Cases), CaseName);

}  // namespace
}  // namespace sd::test
