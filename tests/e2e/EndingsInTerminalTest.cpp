// Every way the built program can be ended from outside gives the terminal back: each signal whose default
// action ends a process, sent on the title screen, in the menus and in the editor, leaves the terminal's modes
// (stty -g) and its normal screen as they were before the start, and ends the program as that signal does. A
// file-size limit makes a save fail with its window (and batch output fail with its message) instead of ending
// the program, and a printer command that stops reading still gives its error.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "e2e/TerminalSteps.h"
#include "harness/Harness.h"
#include "harness/PtySession.h"
#include "harness/ScopedEnvironment.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

const std::string Binary = SCROLLDESK_BINARY;

// The shell writes a line and keeps the terminal's modes, runs the program (which keeps its process number in
// program.pid), keeps its exit status and the modes again, and writes a second line. Core dumps are off: some
// of the signals dump core by default.
constexpr const char* AroundTheProgram =
    "ulimit -c 0\n"
    "printf 'Shell before the program\\r\\n'\n"
    "stty -g > before.stty\n"
    "sh -c 'echo $$ > program.pid; exec \"$0\" \"$@\"' \"$0\" \"$@\"\n"
    "echo $? > status\n"
    "stty -g > after.stty\n"
    "printf 'Shell after the program\\r\\n'\n";

enum class Place { TitleScreen, Menus, Editor };

struct Case {
  Place place;
  int signalNumber;
};

std::string PlaceName(Place place) {
  switch (place) {
    case Place::TitleScreen: return "TitleScreen";
    case Place::Menus: return "Menus";
    case Place::Editor: return "Editor";
  }
  return "";
}

bool TitleScreenShown(const PtySession& session) {
  return session.text(6, 19, 11) == "SCROLL-DESK" && session.text(22, 11, 21) == " for program choice. ";
}

// The program started and brought to the place; false when it never got there.
bool Reach(PtySession& session, Place place) {
  switch (place) {
    case Place::TitleScreen:
      return session.waitFor([&] { return TitleScreenShown(session); });
    case Place::Menus:
      return session.waitForText(3, 5, " Word/Phrase Search ");
    case Place::Editor:
      if (!session.waitFor([&] { return TitleScreenShown(session); })) return false;
      session.send("2");
      return session.waitForText(2, 31, " Scroll-Desk Editor ") && session.waitForText(1, 62, "Row    1");
  }
  return false;
}

class SignalFromOutside : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    Settings settings;
    settings.sound = 0;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
  }
  ScratchDirectory directory;
};

TEST_P(SignalFromOutside, GivesTheTerminalBackAndEndsTheProgramAsTheSignalWould) {
  const Case c = GetParam();
  std::vector<std::string> arguments{"-c", AroundTheProgram, Binary};
  if (c.place == Place::Menus) arguments.push_back("X");
  PtySession session("/bin/sh", arguments, directory.path().string(), (directory.path() / "stderr").string(),
                     "xterm-256color", 25, 80);
  session.keepAlternateScreenApart();
  ASSERT_TRUE(Reach(session, c.place)) << session.rowText(1) << "\n" << ReadFile("stderr");
  const std::size_t before = session.output().size();
  ASSERT_EQ(::kill(std::stoi(ReadFile("program.pid")), c.signalNumber), 0);
  ASSERT_GE(session.waitForExit(), 0) << "the shell around the program did not end";

  EXPECT_EQ(ReadFile("status"), std::to_string(128 + c.signalNumber) + "\n");
  EXPECT_EQ(ReadFile("after.stty"), ReadFile("before.stty"));
  // The normal screen as the program found it, and the shell's line below the first one.
  EXPECT_EQ(session.text(1, 1, 24), "Shell before the program");
  EXPECT_EQ(session.text(2, 1, 23), "Shell after the program");
  for (int row = 3; row <= 25; ++row) EXPECT_EQ(session.rowText(row), std::string(80, ' ')) << row;
  const PtyCell after = session.cell(2, 1);
  EXPECT_EQ(after.foreground, -1);
  EXPECT_EQ(after.background, -1);
  const std::string restore = session.output().substr(before);
  EXPECT_NE(restore.find("\x1b[?25h"), std::string::npos) << "the cursor is not shown again";
  EXPECT_NE(restore.find("\x1b[?1036l"), std::string::npos) << "Alt still sends Esc";
  EXPECT_NE(restore.find("\x1b[?2004l"), std::string::npos) << "pastes still come bracketed";
  EXPECT_EQ(ReadFile("stderr").find("Sanitizer"), std::string::npos) << ReadFile("stderr");
}

std::vector<Case> AllCases() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGUSR1,   SIGUSR2, SIGALRM,
                              SIGVTALRM, SIGPROF, SIGPIPE, SIGIO,   SIGPWR,   SIGSTKFLT, SIGXCPU,
                              SIGSYS,  SIGTRAP, SIGILL};
  signals.push_back(SIGRTMIN);
  signals.push_back(SIGRTMAX);
  std::vector<Case> cases;
  for (const Place place : {Place::TitleScreen, Place::Menus, Place::Editor})
    for (const int signalNumber : signals) cases.push_back({place, signalNumber});
  return cases;
}

void PrintTo(const Case& c, std::ostream* out) { *out << PlaceName(c.place) << ", signal " << c.signalNumber; }

std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  const int s = info.param.signalNumber;
  std::string name = s == SIGRTMIN ? "RTMIN" : s == SIGRTMAX ? "RTMAX" : sigabbrev_np(s);
  return PlaceName(info.param.place) + "_" + name;
}

INSTANTIATE_TEST_SUITE_P(Endings, SignalFromOutside, ::testing::ValuesIn(AllCases()), CaseName);

// A TERM without a description, an empty one and one that cannot place the cursor are refused with a message
// that shows the name escaped, and nothing the failed start allocated is left (the sanitizer build reports it).
TEST(StartInTerminal, ATerminalThatCannotBeDrivenIsRefusedWithNothingLeftAllocated) {
  const struct {
    std::string term, shown;
  } cases[] = {
      {"no-such-terminal", "(TERM=no-such-terminal)"},
      {"", "(TERM=)"},
      {"dumb", "(TERM=dumb)"},
      {"x\x1b]0;PWNED\a", "(TERM=x\\x1B]0;PWNED\\x07)"},
  };
  for (const auto& c : cases) {
    ScratchDirectory directory;
    PtySession session(Binary, {}, directory.path().string(), (directory.path() / "stderr").string(), c.term, 25,
                       80);
    EXPECT_EQ(session.waitForExit(), 1) << c.shown;
    const std::string message = ReadFile("stderr");
    EXPECT_NE(message.find("cannot drive this terminal " + c.shown), std::string::npos) << message;
    EXPECT_EQ(message.find("LeakSanitizer"), std::string::npos) << message;
    EXPECT_EQ(session.output().find('\x1b'), std::string::npos) << c.shown << ": the terminal was taken over";
    EXPECT_FALSE(fs::exists("SEARCH.CFG")) << c.shown;
  }
}

// A document of 4000 short lines, some 250 kB.
std::string BigDocument() {
  std::string text;
  for (int line = 1; line <= 4000; ++line) text += "Line " + std::to_string(line) + " of a long document\r\n";
  return text;
}

class EditorInTerminalWithLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings settings;
    settings.sound = 0;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
    WriteFile("BIG.TXT", BigDocument());
  }

  // From the title screen into the editor, with BIG.TXT loaded.
  void LoadTheBigDocument(PtySession& session) {
    ASSERT_TRUE(session.waitFor([&] { return TitleScreenShown(session); }));
    session.send("2");
    ASSERT_TRUE(session.waitForText(2, 31, " Scroll-Desk Editor "));
    session.send("\x1b[19~");  // F8
    ASSERT_TRUE(session.waitForText(1, 1, "Load Filename:"));
    session.send("BIG.TXT\r");
    ASSERT_TRUE(session.waitForText(1, 62, "Row    1"));
    ASSERT_TRUE(session.waitForText(3, 2, "Line 1 of a long document"));
  }

  std::vector<std::string> HiddenCopies() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory.path()))
      if (entry.path().filename().string().starts_with(".BIG.TXT")) names.push_back(entry.path().filename());
    return names;
  }

  ScratchDirectory directory;
};

// Saved under a file-size limit smaller than the document, the write fails: the error window shows, the file on
// the drive stays as it was, the partial copy is gone, and the document is still there to be saved elsewhere.
TEST_F(EditorInTerminalWithLimits, ASaveBeyondTheFileSizeLimitFailsAndKeepsTheDocument) {
  PtySession session("/bin/sh", {"-c", "ulimit -f 100; exec \"$0\"", Binary}, directory.path().string());
  LoadTheBigDocument(session);
  session.send("\x1b[21~");  // F10, and the document's own name
  ASSERT_TRUE(session.waitForText(1, 1, "Save Filename:"));
  session.send("\r");
  ASSERT_TRUE(session.waitFor([&] { return session.rowText(9).find("Overlay existing file?") != std::string::npos; }));
  session.send("y");
  ASSERT_TRUE(session.waitFor([&] { return session.rowText(9).find("Error #  61") != std::string::npos; }))
      << session.rowText(9);
  EXPECT_EQ(ReadFile("BIG.TXT"), BigDocument());
  EXPECT_EQ(HiddenCopies(), std::vector<std::string>{});
  session.send(" ");
  ASSERT_TRUE(session.waitFor([&] { return session.rowText(9).find("Error #") == std::string::npos; }));
  EXPECT_EQ(session.text(3, 2, 25), "Line 1 of a long document");
  EXPECT_EQ(session.text(4, 2, 25), "Line 2 of a long document");
  LeaveTheEditorAndTheProgram(session);
}

// The batch search writes its results past a file-size limit: a failed write, said so, not the end by SIGXFSZ.
TEST(BatchWithLimits, OutputBeyondTheFileSizeLimitIsAFailedWrite) {
  ScratchDirectory directory;
  std::string book;
  for (int verse = 1; verse <= 99; ++verse) book += "01:" + std::string(verse < 10 ? "0" : "") + std::to_string(verse) + " love one another\r\n";
  WriteFile("BOOK43", book);
  const std::string command = "ulimit -f 2; \"$0\" --search 43 love --drive-dir . > results.txt 2> message.txt";
  PtySession session("/bin/sh", {"-c", command, Binary}, directory.path().string());
  EXPECT_EQ(session.waitForExit(), 1);
  EXPECT_EQ(ReadFile("message.txt"), "scroll-desk: cannot write the results to standard output: disk full: the file "
                                      "size limit was reached (File too large)\n");
}

// A printer command that ends without reading the printout: the write fails (the signal it would raise does not
// end the program), and the editor shows the printer's error and goes on.
TEST_F(EditorInTerminalWithLimits, APrinterCommandThatStopsReadingStillGivesError57) {
  ScopedEnvironment printer("SCROLLDESK_PRN_LPT1", "|true");
  PtySession session(Binary, {}, directory.path().string());
  LoadTheBigDocument(session);
  session.send("\x1b[15~");  // F5: print the document
  ASSERT_TRUE(session.waitFor([&] { return session.rowText(9).find("Error #  57") != std::string::npos; },
                              std::chrono::seconds(20)))
      << session.rowText(1) << "\n" << session.rowText(9);
  session.send(" ");
  ASSERT_TRUE(session.waitFor([&] { return session.rowText(9).find("Error #") == std::string::npos; }));
  EXPECT_EQ(session.text(3, 2, 25), "Line 1 of a long document");
  LeaveTheEditorAndTheProgram(session);
}

}  // namespace
}  // namespace sd::test
