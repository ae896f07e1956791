// A hang-up met in a key wait (a SIGHUP or SIGTERM, or a terminal that is gone) unwinds to the top of the run,
// which keeps the editor's unsaved document in a recovery copy, as its save would have written it, and ends with
// the signal's status; nothing else is kept, and the next start names the copy.
#include <gtest/gtest.h>

#include <signal.h>

#include <cerrno>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "common/ConfigFile.h"
#include "console/Keys.h"
#include "harness/Harness.h"
#include "harness/ScopedEnvironment.h"
#include "search/SearchFixtures.h"
#include "services/RecoveryCopies.h"
#include "services/SystemCalls.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

// A user's file: UTF-8 with LF line ends, which its copy keeps.
constexpr std::string_view Document = "first line \xC3\xA9t\xC3\xA9\nsecond line\n";

struct Case {
  const char* name;
  int signalNumber;
  std::function<void(MemoryTerminal&)> keys;  // from the title screen, up to the hang-up
  const char* copyPrefix;                     // the copy's name starts so; nullptr: no copy
  std::string kept;                           // the copy's bytes
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

void LoadTheDocument(MemoryTerminal& terminal) {
  terminal.type("2");
  terminal.press(dos::F8);
  terminal.type("DOC.TXT\r");
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases{
      // The line is typed over and not yet stored: the field's text is the line kept.
      {"ALineBeingTyped", SIGHUP,
       [](MemoryTerminal& t) {
         LoadTheDocument(t);
         t.type("XYZ");
       },
       ".DOC.TXT.scroll-desk-unsaved-", "XYZst line \xC3\xA9t\xC3\xA9\nsecond line\n"},
      // Stored changes, and the hang-up at the save's name prompt.
      {"AtTheSavePrompt", SIGTERM,
       [](MemoryTerminal& t) {
         LoadTheDocument(t);
         t.press(dos::Down);
         t.type("new");
         t.press(dos::F10);
       },
       ".DOC.TXT.scroll-desk-unsaved-", "first line \xC3\xA9t\xC3\xA9\nnewond line\n"},
      // A new document without a name: in the desk, in a new document's form (UTF-8, LF).
      {"ADocumentWithoutAName", SIGHUP, [](MemoryTerminal& t) { t.type("2words"); },
       ".UNNAMED.TXT.scroll-desk-unsaved-", "words\n"},
      {"AnUnchangedDocument", SIGTERM, LoadTheDocument, nullptr, ""},
      {"TheTitleScreen", SIGHUP, [](MemoryTerminal&) {}, nullptr, ""},
  };
  return cases;
}

class HangUpTest : public ::testing::TestWithParam<Case> {
 protected:
  HangUpTest() {
    fs::create_directory(temporary);
    WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
    WriteFile("DOC.TXT", Document);
  }
  ~HangUpTest() override { StopInjectingFaults(); }
  ProgramHarness harness;
  const fs::path temporary = harness.directory.path() / "tmp";
  ScopedEnvironment temporaryVariable{"TMPDIR", temporary.string()};
};

TEST_P(HangUpTest, EndsTheRunAndKeepsOnlyAnUnsavedDocument) {
  const Case& c = GetParam();
  c.keys(harness.terminal);
  harness.terminal.hangUp(c.signalNumber);
  EXPECT_EQ(harness.Run(), 128 + c.signalNumber);
  EXPECT_EQ(harness.program.endingSignal, c.signalNumber);
  EXPECT_EQ(ReadFile("DOC.TXT"), Document);

  const std::vector<std::string> copies = RecoveryCopiesLeft();
  if (c.copyPrefix == nullptr) {
    EXPECT_EQ(copies, std::vector<std::string>{});
    EXPECT_EQ(harness.program.exitMessage, "");
    return;
  }
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(fs::path(copies[0]).parent_path(), harness.directory.path());
  EXPECT_TRUE(fs::path(copies[0]).filename().string().starts_with(c.copyPrefix)) << copies[0];
  EXPECT_EQ(ReadFile(copies[0]), c.kept);
  EXPECT_EQ(KindOfRecoveryCopy(copies[0]), RecoveryCopyKind::UnsavedDocument);
  EXPECT_EQ(harness.program.exitMessage, "scroll-desk: the unsaved document is kept in " + copies[0]);

  // The next start, in the same desk on a terminal of its own, names it before the title screen.
  MemoryTerminal again(harness.clock);
  AttachConsole(&again, &harness.clock);
  again.type(" \x1by");
  Program next;
  EXPECT_EQ(RunProgram(next), 0);
  const Screen& notice = again.screensAtKeys.at(0);
  EXPECT_EQ(ScreenHarness::TextOf(notice, 6, 6, 62), "THE PROGRAM WAS ENDED WITH A DOCUMENT UNSAVED.  IT IS KEPT IN:");
  EXPECT_EQ(ScreenHarness::TextOf(notice, 7, 6, 70), copies[0].substr(0, 70));
}

INSTANTIATE_TEST_SUITE_P(HangUps, HangUpTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// No place takes the copy (every new file refused, as on a full disk): the run still ends as the signal asks,
// and the message says the document could not be kept, and why.
TEST_F(HangUpTest, ACopyNoPlaceTakesIsSaidToBeLost) {
  harness.terminal.beforeWaitingRead = [] {
    StartCountingCalls();
    ArmFault(SystemCall::Open, 1, ENOSPC, true);
  };
  harness.terminal.type("2words");
  harness.terminal.hangUp(SIGTERM);
  EXPECT_EQ(harness.Run(), 128 + SIGTERM);
  EXPECT_EQ(harness.program.exitMessage, "scroll-desk: the unsaved document could not be kept: disk full");
  EXPECT_EQ(RecoveryCopiesLeft(), std::vector<std::string>{});
}

// A search looks at the keyboard once per verse: a hang-up ends it at its next look, before it completes.
TEST(HangUpWhileSearching, EndsTheSearchAtItsNextLookAtTheKeyboard) {
  ProgramHarness harness;
  std::vector<std::string> verses;
  for (int verse = 1; verse <= 9; ++verse) verses.push_back(VerseLine(1, verse, "love one another"));  // one screen
  WriteBook(1, verses);
  harness.terminal.press(dos::F10);
  harness.terminal.type("1\r");
  harness.terminal.type("love\r");
  harness.terminal.hangUp(SIGTERM);
  EXPECT_EQ(harness.Run("X"), 128 + SIGTERM);
  // The screen as the search left it: not all its verses listed, and no count of what it found.
  EXPECT_EQ(ScreenHarness::Text(11, 4, 5), "     ");
  EXPECT_EQ(ScreenHarness::Row(25).find("Found"), std::string::npos) << ScreenHarness::Row(25);
  EXPECT_EQ(RecoveryCopiesLeft(), std::vector<std::string>{});
}

}  // namespace
}  // namespace sd::test
