// Printer ports: the target a port text names (sanitised), readiness, appending to files, piping into
// commands, and the failures of commands that fail or stop reading.
#include "services/Printer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include <functional>

#include "ServiceTestSupport.h"
#include "harness/Harness.h"
#include "services/Failure.h"

namespace sd {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::ScopedEnvironment;

// Both port variables start unset, so each test sees the default file names unless it sets a
// target itself. Those files have relative names and land in the scratch directory.
class PrinterTest : public ::testing::Test {
 protected:
  test::ScratchDirectory directory;
  ScopedEnvironment lpt1{"SCROLLDESK_PRN_LPT1", std::nullopt};
  ScopedEnvironment lpt2{"SCROLLDESK_PRN_LPT2", std::nullopt};
};

// Gives 0 when the action raises no Failure. Other exceptions pass through and fail the test.
int FailureOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.number();
  }
  return 0;
}

TEST_F(PrinterTest, PortTextsNameOnlyLettersAndDigits) {
  struct Case {
    std::string port;
    std::string file;
  };
  // Blanks at the ends are dropped, letters become capitals, and other characters turn into
  // underscores: the six in "../../" give six, so no path can leave the working directory. Empty
  // text means LPT1, and a NUL ends the text.
  const Case cases[] = {
      {"LPT1", "LPT1.PRN"},         {"lpt2", "LPT2.PRN"},        {"  LPT2 ", "LPT2.PRN"},
      {"../../etc/x", "______ETC_X.PRN"}, {"/tmp/a", "_TMP_A.PRN"}, {"a b$c", "A_B_C.PRN"},
      {"", "LPT1.PRN"},             {std::string("LPT2\0/x", 7), "LPT2.PRN"},
  };
  for (const Case& c : cases) {
    const PrinterTarget target = PrinterTargetFor(c.port);
    EXPECT_FALSE(target.isCommand) << c.port;
    EXPECT_EQ(target.destination, c.file) << c.port;
  }
  // The variable is looked up under the cleaned name, so "office/2" finds the one ending in
  // OFFICE_2. Its value is then used as it stands, slashes included.
  ScopedEnvironment odd("SCROLLDESK_PRN_OFFICE_2", "/var/spool/office");
  EXPECT_EQ(PrinterTargetFor("office/2").destination, "/var/spool/office");
  // A leading bar makes the target a command, and the blanks after the bar are dropped.
  ScopedEnvironment command("SCROLLDESK_PRN_LPT1", "|  lp -d office");
  EXPECT_TRUE(PrinterTargetFor("lpt1").isCommand);
  EXPECT_EQ(PrinterTargetFor("lpt1").destination, "lp -d office");
}

TEST_F(PrinterTest, FileTargetsAreAppendedTo) {
  {
    PrinterOutput printer("LPT1");
    printer.writeLine("Genesis 1:1");
    // write adds nothing to its bytes, while writeLine ends them with CR LF.
    printer.write("\x0c");
    printer.close();
  }
  {
    PrinterOutput printer("LPT1");
    printer.write("more");
  }  // closed by the destructor
  // The second printer adds to what the first left. The hex escape ends at the "m"; text starting
  // with a letter from a to f would be read as part of it.
  EXPECT_EQ(ReadFile("LPT1.PRN"), "Genesis 1:1\r\n\x0cmore");

  ScopedEnvironment target("SCROLLDESK_PRN_LPT2", (fs::current_path() / "printout.txt").string());
  PrinterOutput printer("LPT2");
  printer.writeLine("Exodus");
  printer.close();
  EXPECT_EQ(ReadFile("printout.txt"), "Exodus\r\n");
}

TEST_F(PrinterTest, CommandTargetsReceiveTheBytesOnStandardInput) {
  ScopedEnvironment target("SCROLLDESK_PRN_LPT1", "|cat > piped.txt");
  PrinterOutput printer("LPT1");
  std::string all;
  // All 256 byte values go through, NUL and line ends among them, to show that nothing is
  // translated or cut short.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  printer.write(all);
  printer.writeLine("end");
  // close waits for the command to end, so piped.txt is complete when it is read below.
  printer.close();
  EXPECT_EQ(ReadFile("piped.txt"), all + "end\r\n");
}

TEST_F(PrinterTest, FailuresOfCommandsAndFilesAreRaised) {
  {
    ScopedEnvironment target("SCROLLDESK_PRN_LPT1", "|cat >/dev/null; exit 3");
    PrinterOutput printer("LPT1");
    printer.write("text");
    // The command takes the text and then exits with 3. That status is known only once it has
    // ended, so it is close that raises 57.
    EXPECT_EQ(FailureOf([&] { printer.close(); }), 57);
  }
  {
    // The command ends without reading: the writes meet a closed pipe, which must not kill the program.
    ScopedEnvironment target("SCROLLDESK_PRN_LPT1", "|true");
    const int number = FailureOf([] {
      PrinterOutput printer("LPT1");
      const std::string page(64 * 1024, 'p');
      // 64 pages of 64 KiB make 4 MiB, far more than a pipe normally holds, so the writes cannot
      // all slip into the buffer before the command ends.
      for (int i = 0; i < 64; ++i) printer.write(page);
      printer.close();
    });
    EXPECT_EQ(number, 57);
    struct sigaction current {};
    // With no new action given, this call only reads the present one. The printer went out of
    // scope inside the lambda, so its handling of the signal is over by now.
    sigaction(SIGPIPE, nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);  // ignored only while printing
  }
  if (fs::exists("/dev/full")) {
    ScopedEnvironment target("SCROLLDESK_PRN_LPT1", "/dev/full");
    EXPECT_EQ(FailureOf([] {
                PrinterOutput printer("LPT1");
                printer.writeLine("a full disk");
                printer.close();
              }),
              61);
  }
  {
    ScopedEnvironment target("SCROLLDESK_PRN_LPT1", "|");
    // A bar with no command after it, like a file in a missing directory below, already fails in
    // the constructor, before anything is written.
    EXPECT_EQ(FailureOf([] { PrinterOutput printer("LPT1"); }), 68);
  }
  {
    ScopedEnvironment target("SCROLLDESK_PRN_LPT1", "missing-dir/out.prn");
    EXPECT_EQ(FailureOf([] { PrinterOutput printer("LPT1"); }), 68);
  }
}

// A short stall limit, so no test waits ten real seconds.
constexpr std::chrono::milliseconds ShortStallTimeout{200};

// Signal 0 sends nothing and only asks whether the process exists. One that has ended but was not
// reaped still exists, so ESRCH shows that it was reaped too.
bool ProcessGone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// A target that stops taking bytes is given up after the stall limit with failure 24: a command that does
// not read (killed and reaped, whether the output fits its pipe or not) and a FIFO whose reader stops.
TEST_F(PrinterTest, ATargetThatTakesNoBytesIsGivenUpAfterTheStallLimit) {
  const std::string page(64 * 1024, 'p');
  // With 0 pages the single line fits the pipe and only close is left waiting. With 8 pages, 512
  // KiB, the pipe fills up and a write stalls.
  for (const int pages : {0, 8}) {
    // exec replaces the shell with sleep under the same process number, so the number saved in
    // command.pid is that of the process to be killed.
    ScopedEnvironment target("SCROLLDESK_PRN_LPT1", "|echo $$ > command.pid; exec sleep 100000");
    const int number = FailureOf([&] {
      PrinterOutput printer("LPT1", ShortStallTimeout);
      printer.writeLine("a line that fits the pipe");
      for (int i = 0; i < pages; ++i) printer.write(page);
      printer.close();
    });
    EXPECT_EQ(number, 24) << pages;
    const pid_t command = std::stoi(ReadFile("command.pid"));
    EXPECT_TRUE(ProcessGone(command)) << "the command is left behind or not reaped";
  }
  ASSERT_EQ(mkfifo("fifo.prn", 0644), 0);
  // Opened without blocking, the reader does not wait for a writer. It must stay open until the
  // printer is done, so that the FIFO has a reader and simply fills up.
  const int reader = open("fifo.prn", O_RDONLY | O_NONBLOCK);  // opened, never read
  ASSERT_GE(reader, 0);
  ScopedEnvironment target("SCROLLDESK_PRN_LPT1", (fs::current_path() / "fifo.prn").string());
  EXPECT_EQ(FailureOf([&] {
              PrinterOutput printer("LPT1", ShortStallTimeout);
              for (int i = 0; i < 8; ++i) printer.write(page);
              printer.close();
            }),
            24);
  close(reader);
}

TEST_F(PrinterTest, ReadyWhenTheTargetCanBeOpenedNow) {
  fs::create_directory("a-dir");
  // This plain file serves three cases: a target to append to, a name wrongly used as a directory,
  // and a command that cannot be run.
  test::WriteFile("existing.prn", "");
  test::WriteScript("print-here", "cat >/dev/null\n");
  const std::string here = fs::current_path().string();
  struct Case {
    std::optional<std::string> setting;
    int ready;
  };
  // A file target needs a directory that exists and must not be a directory itself, though the
  // file may be new. For a command only the program, the first word after the bar, decides: its
  // arguments and redirections do not.
  const Case cases[] = {
      {std::nullopt, -1},  // LPT1.PRN in the working directory
      {here + "/existing.prn", -1},
      {here + "/new.prn", -1},
      {"/dev/null", -1},
      {here + "/missing-dir/new.prn", 0},
      {here + "/a-dir", 0},
      {here + "/existing.prn/x", 0},
      {"|cat", -1},
      {"|  cat -v > out", -1},
      {"|" + here + "/print-here", -1},
      {"|./print-here --fast", -1},
      {"|no-such-program-here -x", 0},
      {"|" + here + "/existing.prn", 0},  // not executable
      {"|", 0},
  };
  for (const Case& c : cases) {
    ScopedEnvironment target("SCROLLDESK_PRN_LPT1", c.setting);
    EXPECT_EQ(PrinterReady("LPT1"), c.ready) << c.setting.value_or("(unset)");
  }
}

}  // namespace
}  // namespace sd
