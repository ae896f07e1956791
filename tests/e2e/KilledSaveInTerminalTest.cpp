// The built program killed with SIGKILL in the middle of saving over a large file that has a second hard link,
// so the file is rewritten in place: the test traces the program's system calls and kills it as it is about to
// cut the file to its new length, when the file holds the new bytes followed by the old tail. The old bytes are
// in a recovery copy, and the next start of the program names it.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "common/ConfigFile.h"
#include "harness/Harness.h"
#include "harness/PtySession.h"
#include "harness/ScopedEnvironment.h"
#include "services/RecoveryCopies.h"
#include "services/ServiceTestSupport.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

// More system calls than the save makes by far: a program that never truncates ends the trace.
constexpr int MostTracedCalls = 200000;

// Traces the program from now on and kills it as it enters its first ftruncate; false when it never does. Its
// terminal is read at each write, so the program never waits on a full terminal while it is traced.
bool KillAtTheFirstTruncate(PtySession& session, const std::function<void()>& thenType) {
  const pid_t pid = session.pid();
  if (ptrace(PTRACE_SEIZE, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) return false;
  ptrace(PTRACE_INTERRUPT, pid, nullptr, nullptr);
  int status = 0;
  if (waitpid(pid, &status, __WALL) != pid) return false;
  thenType();
  int signal = 0;  // a signal the program was about to receive, passed on
  for (int call = 0; call < MostTracedCalls; ++call) {
    if (ptrace(PTRACE_SYSCALL, pid, nullptr, signal) != 0) return false;
    signal = 0;
    if (waitpid(pid, &status, __WALL) != pid || !WIFSTOPPED(status)) return false;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      // A signal for the program (a stop at the interrupt is none).
      if (status >> 16 == 0) signal = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) return false;
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY) continue;
    if (info.entry.nr == SYS_ftruncate) {
      kill(pid, SIGKILL);
      return true;
    }
    if (info.entry.nr == SYS_write) session.readFor(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(KilledSaveInTerminal, TheOldBytesOfAFileCutShortAreKeptAndNamedAtTheNextStart) {
  ScratchDirectory directory;
  fs::create_directory("state");
  const ScopedEnvironment state("XDG_STATE_HOME", (directory.path() / "state").string());
  Settings settings;
  settings.sound = 0;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  std::string old;
  for (int line = 1; old.size() < 162000; ++line) old += "the old text of line " + std::to_string(line) + "\r\n";
  WriteFile("BIG.TXT", old);
  fs::create_hard_link("BIG.TXT", "LINK.TXT");
  const std::string typed = "a new and much shorter text";

  {
    PtySession session(SCROLLDESK_BINARY, {}, directory.path().string());
    session.send("2");
    ASSERT_TRUE(session.waitForText(2, 31, " Scroll-Desk Editor "));
    session.send(typed);
    ASSERT_TRUE(session.waitForText(3, 2, typed));
    session.send("\x1b[21~");  // F10
    ASSERT_TRUE(session.waitForText(1, 1, "Save Filename:"));
    session.send("BIG.TXT\r");
    ASSERT_TRUE(session.waitForText(9, 24, "Overlay existing file?  Y/N"));
    if (!KillAtTheFirstTruncate(session, [&] { session.send("y"); })) {
      GTEST_SKIP() << "the program's system calls cannot be traced here";
    }
    EXPECT_EQ(session.waitForExit(), 128 + SIGKILL);
  }

  // Killed between writing and cutting: the file holds the new bytes and the old tail, through both names.
  const std::string cut = ReadFile("BIG.TXT");
  const std::string written = typed + "\n";  // a new document's line end
  EXPECT_EQ(cut, written + old.substr(written.size()));
  EXPECT_EQ(ReadFile("LINK.TXT"), cut);
  // The old bytes are in the recovery copy beside it.
  const std::vector<std::string> copies = RecoveryCopiesLeft();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(fs::path(copies[0]).parent_path(), directory.path());
  EXPECT_EQ(ReadFile(copies[0]), old);

  // The next start says where they are; a key goes on to the title screen.
  PtySession again(SCROLLDESK_BINARY, {}, directory.path().string());
  ASSERT_TRUE(again.waitForText(6, 6, "A SAVE WAS CUT SHORT.  THE OLD TEXT OF THE FILE IS KEPT IN:"));
  const auto shown = [&] {
    std::string rows;
    for (int row = 7; row <= 20; ++row) rows += again.text(row, 6, 70);
    return rows;
  };
  EXPECT_TRUE(again.waitFor([&] { return shown().find(copies[0].substr(0, 70)) != std::string::npos; })) << shown();
  again.send(" ");
  ASSERT_TRUE(again.waitForText(6, 19, "SCROLL-DESK"));
  again.send("\x1b");
  ASSERT_TRUE(again.waitForText(9, 27, "Do you want to quit? (Y/N)"));
  again.send("y");
  EXPECT_EQ(again.waitForExit(), 0);
}

}  // namespace
}  // namespace sd::test
