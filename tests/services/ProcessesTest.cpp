// Other programs: the command interpreter, command lines and the interactive shell run with the terminal
// handed over, and companion programs started in place of this one.
#include "services/Processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "ServiceTestSupport.h"
#include "console/Console.h"
#include "harness/Harness.h"
#include "services/Failure.h"

namespace sd {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedEnvironment;
using test::WriteScript;

// Records how the terminal is handed over.
class RecordingTerminal : public Terminal {
 public:
  std::vector<std::string> calls;
  void present(const Screen&) override {}
  Key readKey(int) override { return {}; }
  void sound(const std::vector<Tone>&) override {}
  void suspend() override { calls.push_back("suspend"); }
  void resume() override { calls.push_back("resume"); }
  void shutdown() override { calls.push_back("shutdown"); }
  void handOverForExec(const TextAt& notice) override { calls.push_back("hand over: " + notice.text); }
};

// Points the global hand-over at the recording terminal for one test. The constructor body runs
// once the members exist and the destructor body before they are destroyed, so the global pointer
// never refers to a dead terminal.
class ProcessesTest : public ::testing::Test {
 protected:
  ProcessesTest() : previous_(CurrentTerminalHandOver()) { SetTerminalHandOver(&terminal); }
  ~ProcessesTest() override { SetTerminalHandOver(previous_); }
  test::ScratchDirectory directory;
  ScopedEnvironment shell{"SHELL", "/bin/sh"};
  RecordingTerminal terminal;

 private:
  TerminalHandOver* previous_;
};

// Returns the failure number, or 0 if the call returns normally. A launch that succeeds replaces
// the test runner itself, so pass only names that cannot start.
int LaunchFailure(std::string_view name) {
  try {
    LaunchInPlace(name);
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

TEST(CommandInterpreterChoice, ShellVariableElseBinSh) {
  {
    ScopedEnvironment shell("SHELL", "/usr/bin/zsh");
    EXPECT_EQ(CommandInterpreter(), "/usr/bin/zsh");
  }
  {
    // An empty SHELL counts the same as one that is not set.
    ScopedEnvironment shell("SHELL", "");
    EXPECT_EQ(CommandInterpreter(), "/bin/sh");
  }
  ScopedEnvironment shell("SHELL", std::nullopt);
  EXPECT_EQ(CommandInterpreter(), "/bin/sh");
}

TEST_F(ProcessesTest, CommandLineRunsThroughTheInterpreterWithTheTerminalHandedOver) {
  // The script writes its argument count, then each argument in brackets, so wrong splitting or
  // quoting shows up in args.out.
  WriteScript("args.sh", "echo \"$#\" > args.out\nfor a in \"$@\"; do echo \"[$a]\" >> args.out; done\n");
  EXPECT_EQ(RunCommandLine("./args.sh one 'two words' \"$HOME\" > /dev/null"), 0);
  EXPECT_EQ(ReadFile("args.out"), "3\n[one]\n[two words]\n[" + std::string(getenv("HOME")) + "]\n");
  EXPECT_EQ(terminal.calls, (std::vector<std::string>{"suspend", "resume"}));
  // The explicit length 13 (6 + 1 + 6) keeps the NUL inside the string; the result 3 shows that
  // nothing behind it is run.
  EXPECT_EQ(RunCommandLine(std::string("exit 3\0exit 4", 13)), 3);
  // The interpreter itself started, so its "command not found" status 127 comes back as a result
  // and no failure is raised.
  EXPECT_EQ(RunCommandLine("no-such-command-here 2>/dev/null"), 127);
}

TEST_F(ProcessesTest, InterruptsReachTheChildAndNotThisProgram) {
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  // The child starts with the default disposition, so the interrupt ends it (128 + 2).
  EXPECT_EQ(RunCommandLine("kill -INT $$; echo survived > survived.txt"), 130);
  // A shell that had inherited an ignored SIGINT would go on to the echo and leave this file.
  EXPECT_FALSE(fs::exists("survived.txt"));
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

// Ctrl-C and Ctrl-\\ typed while the terminal is in its normal mode, just before the child starts or just after it
// ended, are the terminal's interrupts for this program too: they must not end it.
TEST_F(ProcessesTest, InterruptsWhileTheTerminalIsHandedOverDoNotEndThisProgram) {
  // Raises both signals after the suspend is recorded and before the resume is. Under the default
  // handling either would end the test runner, so protection has to begin before suspend() and
  // last until resume() is done.
  struct InterruptedTerminal : RecordingTerminal {
    void suspend() override {
      RecordingTerminal::suspend();
      ::raise(SIGINT);
      ::raise(SIGQUIT);
    }
    void resume() override {
      ::raise(SIGINT);
      ::raise(SIGQUIT);
      RecordingTerminal::resume();
    }
  } interrupted;
  SetTerminalHandOver(&interrupted);
  struct sigaction before {};
  sigaction(SIGINT, nullptr, &before);
  EXPECT_EQ(RunCommandLine("exit 4"), 4);
  // Puts the fixture's terminal back, since interrupted is destroyed before the fixture's
  // destructor runs.
  SetTerminalHandOver(&terminal);
  EXPECT_EQ(interrupted.calls, (std::vector<std::string>{"suspend", "resume"}));
  struct sigaction after {};
  sigaction(SIGINT, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(ProcessesTest, InteractiveShellIsTheInterpreterAlone) {
  WriteScript("my-shell", "echo \"started with $# arguments\" > shell.out\nexit 5\n");
  // Hides the fixture's own shell member, so the script stands in as the interpreter until the
  // test ends.
  ScopedEnvironment shell("SHELL", (fs::current_path() / "my-shell").string());
  EXPECT_EQ(RunInteractiveShell(), 5);
  EXPECT_EQ(ReadFile("shell.out"), "started with 0 arguments\n");
  EXPECT_EQ(terminal.calls, (std::vector<std::string>{"suspend", "resume"}));
}

TEST_F(ProcessesTest, MissingOrNotExecutableCompanionIsFailure53BeforeTheTerminalIsTouched) {
  test::WriteFile("WB.EXE", "not executable");
  fs::create_directory("SUBBLD.EXE");
  // Executable, but execv cannot start it: a script without its interpreter line, a cut-off binary.
  test::WriteFile("PLAIN.EXE", "echo hello\n");
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x7f
  // escape.
  test::WriteFile("SHORT.EXE", "\x7f" "EL");
  // With the execute bit set these two get past a plain permission check, so only a look at their
  // contents can refuse them in time.
  for (const char* name : {"PLAIN.EXE", "SHORT.EXE"}) fs::permissions(name, fs::perms::owner_all);
  for (const char* name : {"SUBJECT.EXE", "WB.EXE", "SUBBLD.EXE", "PLAIN.EXE", "SHORT.EXE", ""})
    EXPECT_EQ(LaunchFailure(name), 53) << name;
  EXPECT_TRUE(terminal.calls.empty());
}

TEST_F(ProcessesTest, ACompanionThatFailsToStartAfterTheHandOverGivesTheTerminalBack) {
  // The file is executable and has an interpreter line, so it passes the early checks; the start
  // fails only in execv, when the terminal is already handed over.
  test::WriteFile("SUBJECT.EXE", "#!/nonexistent/interpreter\n");
  fs::permissions("SUBJECT.EXE", fs::perms::owner_all);
  try {
    LaunchInPlace("SUBJECT.EXE", {15, 44, "Loading"});
    ADD_FAILURE() << "LaunchInPlace returned";
  } catch (const Failure& failure) {
    EXPECT_EQ(failure.number(), 53);
  }
  EXPECT_EQ(terminal.calls, (std::vector<std::string>{"hand over: Loading", "resume"}));
}

TEST_F(ProcessesTest, AnInterpreterThatCannotBeStartedRaisesWithTheTerminalTakenBack) {
  struct Case {
    const char* shell;
    int failure;
  } cases[] = {{"/nonexistent/shell", 53}, {"./not-executable", 70}};
  // The file exists but has no execute bit, which gives 70 where a missing interpreter gives 53.
  test::WriteFile("not-executable", "#!/bin/sh\n");
  for (const Case& c : cases) {
    ScopedEnvironment shell("SHELL", c.shell);
    for (int interactive = 0; interactive < 2; ++interactive) {
      // The recorder accumulates, so each of the four runs starts from an empty list.
      terminal.calls.clear();
      int raised = 0;
      try {
        interactive ? RunInteractiveShell() : RunCommandLine("true");
      } catch (const Failure& failure) {
        raised = failure.number();
      }
      EXPECT_EQ(raised, c.failure) << c.shell;
      EXPECT_EQ(terminal.calls, (std::vector<std::string>{"suspend", "resume"})) << c.shell;
    }
  }
}

TEST_F(ProcessesTest, CommandLineGetsThePathWhereItsProgramWasFound) {
  WriteScript("tool", "");
  fs::create_directory("bin");
  WriteScript("bin/other", "");
  // The order matters: /usr/bin stands before /bin, which is why sh is expected as /usr/bin/sh.
  ScopedEnvironment path("PATH", (fs::current_path() / "bin").string() + ":/usr/bin:/bin");
  const std::string bin = (fs::current_path() / "bin").string();
  // The current directory is not on this PATH, yet a program there is found and gets ./ in front;
  // the arguments follow unchanged.
  EXPECT_EQ(CommandLineWithProgramFound("tool a b"), "'./tool' a b");
  EXPECT_EQ(CommandLineWithProgramFound("TOOL"), "'./tool'");
  EXPECT_EQ(CommandLineWithProgramFound("other x"), "'" + bin + "/other' x");
  EXPECT_EQ(CommandLineWithProgramFound("sh -c true"), "'/usr/bin/sh' -c true");
  EXPECT_EQ(CommandLineWithProgramFound("Custom"), std::nullopt);
  EXPECT_EQ(CommandLineWithProgramFound("bin/missing x"), std::nullopt);  // a path is not looked for on PATH
  EXPECT_EQ(CommandLineWithProgramFound(""), std::nullopt);
}

TEST_F(ProcessesTest, CompanionReplacesTheProcess) {
  WriteScript("subject.exe", "echo \"$0 ran\" > launched.txt\n");
  const std::string expected = (fs::current_path() / "subject.exe").string() + " ran\n";
  // fork copies unwritten stdio buffers, so they are emptied first to keep the child from writing
  // the same output again.
  std::fflush(nullptr);
  // A successful launch never returns, so it happens in a child while the parent stays to check
  // the result.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    try {
      LaunchInPlace("SUBJECT.EXE");  // found whatever its case
    } catch (...) {
    }
    // Reached only if the launch failed. _exit keeps the child from running on into the remaining
    // tests, and 99 cannot be mistaken for the script's 0.
    _exit(99);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // $0 holds the full path in the file's real lower case, although the launch asked for upper
  // case.
  EXPECT_EQ(ReadFile("launched.txt"), expected);
}

}  // namespace
}  // namespace sd
