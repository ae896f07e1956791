// The terminal taken away under the running program, with no SIGHUP for it: the pseudo-terminal's other side is
// closed, as a closed terminal window or a dropped connection does. The program sees only its terminal's end
// (poll reports a hang-up, reads find nothing), and ends as a hang-up ends it, within a second and without
// spinning, with a changed document kept in a recovery copy that the next start names. A SIGHUP or SIGTERM sent
// with a changed document keeps it too; one that comes while another program has the terminal still ends the
// program within its grace time.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "console/Keys.h"
#include "console/TerminalRestore.h"
#include "harness/Harness.h"
#include "e2e/TerminalSteps.h"
#include "harness/PtySession.h"
#include "services/RecoveryCopies.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

const std::string Binary = SCROLLDESK_BINARY;

// A user's file: UTF-8 text with LF line ends, kept so in its copy.
constexpr std::string_view Document = "first line \xC3\xA9t\xC3\xA9\nsecond line\n";
constexpr std::string_view Typed = "XYZ";  // over the first three characters: the editor starts in overtype
constexpr std::string_view Changed = "XYZst line \xC3\xA9t\xC3\xA9\nsecond line\n";
constexpr std::string_view UnsavedHeading = "THE PROGRAM WAS ENDED WITH A DOCUMENT UNSAVED.  IT IS KEPT IN:";
// Far less than a wait that spun for the second the program has: the program's own end is a few milliseconds.
constexpr milliseconds MostProcessorTimeAfterTheClose{250};

// The processor time the process has used so far (user and system), from the kernel's account of it.
milliseconds ProcessorTimeOf(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long user = 0, system = 0;
  for (int number = 3; number <= 15 && fields >> field; ++number) {
    if (number == 14) user = std::stol(field);
    if (number == 15) system = std::stol(field);
  }
  return milliseconds((user + system) * 1000 / sysconf(_SC_CLK_TCK));
}

// Whether the signal sent to the process is no longer pending there (its handler has it) within the deadline:
// the kernel's account of the process's pending signals is read until the signal's bit is clear.
bool SignalTakenWithin(int pid, int signalNumber, milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  const unsigned long long bit = 1ULL << (signalNumber - 1);
  while (std::chrono::steady_clock::now() < end) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    unsigned long long pending = 0;
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("SigPnd:") || line.starts_with("ShdPnd:")) pending |= std::stoull(line.substr(7), nullptr, 16);
    if (!(pending & bit)) return true;
  }
  return false;
}

std::vector<fs::path> UnsavedCopiesIn(const fs::path& directory) {
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().filename().string().starts_with(".DOC.TXT.scroll-desk-unsaved-")) copies.push_back(entry);
  return copies;
}

bool TitleScreenShown(const PtySession& session) { return session.text(6, 19, 11) == "SCROLL-DESK"; }

// From the start into the editor, DOC.TXT loaded and its first line typed over, not yet stored: the line field
// holds the change.
void ChangeTheDocument(PtySession& session) {
  ASSERT_TRUE(session.waitFor([&] { return TitleScreenShown(session); })) << session.rowText(1);
  ASSERT_TRUE(LoadInTheEditor(session, "DOC.TXT", "first line")) << session.rowText(1);
  session.send(std::string(Typed));
  ASSERT_TRUE(session.waitForText(3, 2, "XYZst line"));
}

// The next start names the copy as an unsaved document; a key goes on to the title screen.
void TheNextStartNamesTheCopy(const fs::path& directory, const fs::path& copy) {
  PtySession again(Binary, {}, directory.string());
  ASSERT_TRUE(again.waitForText(6, 6, UnsavedHeading)) << again.rowText(6);
  const auto shown = [&] {
    std::string rows;
    for (int row = 7; row <= 20; ++row) rows += again.text(row, 6, 70);
    return rows;
  };
  EXPECT_TRUE(again.waitFor([&] { return shown().find(copy.string().substr(0, 70)) != std::string::npos; }))
      << shown();
  again.send(" ");
  EXPECT_TRUE(again.waitFor([&] { return TitleScreenShown(again); }));
}

class HangUpInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings settings;
    settings.sound = 0;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
    WriteFile("DOC.TXT", Document);
  }

  // The copy beside the file holds the changed document in the file's own form; the file is as it was.
  fs::path TheChangeIsKeptBesideTheFile() {
    EXPECT_EQ(ReadFile("DOC.TXT"), Document);
    const std::vector<fs::path> copies = UnsavedCopiesIn(directory.path());
    if (copies.size() != 1) {
      ADD_FAILURE() << copies.size() << " copies of the document";
      return {};
    }
    EXPECT_EQ(ReadFile(copies[0]), Changed);
    return copies[0];
  }

  ScratchDirectory directory;
};

// How the terminal goes away without a SIGHUP for the program.
enum class Away {
  // The program is in a session of its own without a controlling terminal: the kernel has no one to signal.
  NoControllingTerminal,
  // A shell leads the session and ignores the hang-up it gets; the program is its child, in its foreground
  // group, which the kernel does not signal when the terminal's other side closes.
  ShellLeadsTheSession,
};

class TerminalTakenAway : public HangUpInTerminal, public ::testing::WithParamInterface<Away> {};

TEST_P(TerminalTakenAway, EndsTheProgramWithinASecondWithoutSpinningAndKeepsTheChangedDocument) {
  const bool shell = GetParam() == Away::ShellLeadsTheSession;
  const std::string errors = (directory.path() / "stderr").string();
  std::unique_ptr<PtySession> session;
  if (shell) {
    session = std::make_unique<PtySession>(
        "/bin/sh",
        std::vector<std::string>{"-c",
                                 "trap '' HUP; sh -c 'echo $$ > program.pid; exec \"$0\"' \"$0\"; echo $? > status",
                                 Binary},
        directory.path().string(), errors, "xterm-256color", 25, 80, Controlling::Terminal);
  } else {
    session = std::make_unique<PtySession>(Binary, std::vector<std::string>{}, directory.path().string(), errors,
                                           "xterm-256color", 25, 80, Controlling::None);
  }
  ChangeTheDocument(*session);
  const int program = shell ? std::stoi(ReadFile("program.pid")) : session->pid();
  const milliseconds before = ProcessorTimeOf(program);

  session->closeTerminal();
  const int status = session->waitForExitWithoutReading(milliseconds(1000));
  if (status < 0) ::kill(program, SIGKILL);  // not left behind the shell, spinning
  ASSERT_GE(status, 0) << "the program did not end within a second of its terminal's end";
  EXPECT_EQ(shell ? ReadFile("status") : std::to_string(status) + "\n", std::to_string(128 + SIGHUP) + "\n");
  EXPECT_LT(session->processorTime() - before, MostProcessorTimeAfterTheClose);

  const fs::path copy = TheChangeIsKeptBesideTheFile();
  EXPECT_NE(ReadFile(errors).find("the unsaved document is kept in " + copy.string()), std::string::npos)
      << ReadFile(errors);
  TheNextStartNamesTheCopy(directory.path(), copy);
}

INSTANTIATE_TEST_SUITE_P(HangUps, TerminalTakenAway,
                         ::testing::Values(Away::NoControllingTerminal, Away::ShellLeadsTheSession),
                         [](const ::testing::TestParamInfo<Away>& info) {
                           return info.param == Away::NoControllingTerminal ? "NoControllingTerminal"
                                                                            : "ShellLeadsTheSession";
                         });

class SignalWithAChangedDocument : public HangUpInTerminal, public ::testing::WithParamInterface<int> {};

// The shell keeps the terminal's modes before and after the program, and its exit status.
constexpr const char* AroundTheProgram =
    "stty -g > before.stty\n"
    "sh -c 'echo $$ > program.pid; exec \"$0\"' \"$0\"\n"
    "echo $? > status\n"
    "stty -g > after.stty\n";

TEST_P(SignalWithAChangedDocument, KeepsTheDocumentAndEndsAsTheSignalWould) {
  const int signalNumber = GetParam();
  PtySession session("/bin/sh", {"-c", AroundTheProgram, Binary}, directory.path().string(),
                     (directory.path() / "stderr").string(), "xterm-256color", 25, 80);
  ChangeTheDocument(session);
  ASSERT_EQ(::kill(std::stoi(ReadFile("program.pid")), signalNumber), 0);
  ASSERT_GE(session.waitForExit(), 0);
  EXPECT_EQ(ReadFile("status"), std::to_string(128 + signalNumber) + "\n");
  EXPECT_EQ(ReadFile("after.stty"), ReadFile("before.stty"));
  const fs::path copy = TheChangeIsKeptBesideTheFile();
  EXPECT_NE(ReadFile("stderr").find("the unsaved document is kept in " + copy.string()), std::string::npos)
      << ReadFile("stderr");
  TheNextStartNamesTheCopy(directory.path(), copy);
}

INSTANTIATE_TEST_SUITE_P(HangUps, SignalWithAChangedDocument, ::testing::Values(SIGHUP, SIGTERM),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

// While another program has the terminal (the editor's DOS shell) the program never reaches a key wait: a
// hang-up still ends it within its grace time, as the signal ends a program, and a second one at once.
TEST_F(HangUpInTerminal, AHangUpWhileAnotherProgramHasTheTerminalEndsTheProgramWithinItsGraceTime) {
  for (const int deliveries : {1, 2}) {
    SCOPED_TRACE(deliveries);
    PtySession session("/bin/sh", {"-c", "SHELL=/bin/cat; export SHELL; echo $$ > program.pid; exec \"$0\"", Binary},
                       directory.path().string(), (directory.path() / "stderr").string(), "xterm-256color", 25, 80);
    ASSERT_TRUE(session.waitFor([&] { return TitleScreenShown(session); }));
    session.send("2");
    ASSERT_TRUE(session.waitForText(2, 31, " Scroll-Desk Editor "));
    session.press(Keys().press(dos::AltS));
    // The companion program has the terminal once the banner shows.
    ASSERT_TRUE(session.waitFor([&] {
      for (int row = 1; row <= 25; ++row)
        if (session.rowText(row).find("YOU ARE IN DOS.") != std::string::npos) return true;
      return false;
    }));
    const int program = std::stoi(ReadFile("program.pid"));
    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(program, SIGHUP), 0);
    if (deliveries == 2) {
      // Taken by the handler before the second is sent: two pending ones would be one.
      ASSERT_TRUE(SignalTakenWithin(program, SIGHUP, milliseconds(1000)));
      ASSERT_EQ(::kill(program, SIGHUP), 0);
    }
    const int status = session.waitForExitWithoutReading(milliseconds(1000 * HangUpGraceSeconds + 1000));
    EXPECT_EQ(status, 128 + SIGHUP);
    if (deliveries == 2) {
      EXPECT_LT(std::chrono::steady_clock::now() - sent, milliseconds(1000 * HangUpGraceSeconds))
          << "a second hang-up ends the program at once";
    }
  }
}

}  // namespace
}  // namespace sd::test
