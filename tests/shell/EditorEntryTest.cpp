// The ways into and out of the editor through the whole program, and the editor's error trap.
#include <gtest/gtest.h>

#include <malloc.h>

#include "common/ConfigFile.h"
#include "console/Keys.h"
#include "harness/Harness.h"
#include "harness/Keys.h"
#include "search/SearchFixtures.h"
#include "services/Failure.h"
#include "shell/ErrorTraps.h"

namespace sd::test {
namespace {

constexpr int F5 = 63, F10 = 68, AltF2 = 105;


bool ShowsTheEditor(const Screen& screen) {
  return ScreenHarness::TextOf(screen, 2, 31, 20) == " Scroll-Desk Editor ";
}

TEST(EditorEntryTest, TitleChoiceTwoOpensAnEmptyDocumentAndEscYLandsOnTheSearchProgram) {
  ProgramHarness harness;
  WriteFile(harness.directory.path() / "SEARCH.CFG", FormatConfig(Settings{}));  // not a first run: the title
  harness.terminal.type("2");
  harness.terminal.type("\x1b");  // the exit question
  harness.terminal.type("y");     // to the search program's main screen
  harness.terminal.type("\x1by");  // and out of the program
  EXPECT_EQ(harness.Run(), 0);
  EXPECT_TRUE(ShowsTheEditor(harness.ScreenFromEnd(4)));
  EXPECT_EQ(ScreenHarness::TextOf(harness.ScreenFromEnd(3), 9, 24, 32), "EXIT SCROLL-DESK EDITOR?   (Y/N)");
  // Back on the search program's main screen with its Search menu open, not on the title screen.
  EXPECT_EQ(ScreenHarness::TextOf(harness.ScreenFromEnd(2), 3, 5, 20), " Word/Phrase Search ");
}

TEST(EditorEntryTest, F5OnTheResultScreenEditsTheWorkFile) {
  ProgramHarness harness;
  WriteBook(1, {VerseLine(1, 1, "In the beginning God created love.")});
  harness.terminal.press(F10);  // Word/Phrase Search
  harness.terminal.type("1\r");
  harness.terminal.type("love\r");
  harness.terminal.press(F5);
  harness.terminal.type("\x1by");  // leave the editor
  harness.terminal.type("\x1by");  // and the program
  EXPECT_EQ(harness.Run("X"), 0);
  const Screen& editing = harness.ScreenFromEnd(4);
  ASSERT_TRUE(ShowsTheEditor(editing));
  EXPECT_EQ(ScreenHarness::TextOf(editing, 1, 1, 13), WorkFileName + std::string(" "));
  EXPECT_EQ(ScreenHarness::TextOf(editing, 3, 2, 24), "Search String: love Love");
  EXPECT_EQ(ScreenHarness::TextOf(editing, 5, 2, 12), "01:01 In the");
}

TEST(EditorEntryTest, TheMenuEntriesOpenTheirDocuments) {
  constexpr int Down = 80, F3 = 61;
  const struct {
    const char* name;
    Keys keys;  // from the Search menu of the main screen, until the editor waits for its first key
    std::string documentName;
  } cases[] = {
      {"Miracles of Christ", Keys().press(Down, 2).type("\r "), "MIRACLE.DAT"},
      {"Parables of Christ", Keys().press(Down, 3).type("\r "), "PARABLE.DAT"},
      {"View/Edit Search (F5)", Keys().press(F5), "{PRNSYS}.FIL"},
      {"Scroll-Desk Editor (F3)", Keys().press(F3), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramHarness harness;
    for (const char* file : {"MIRACLE.DAT", "PARABLE.DAT"})
      WriteFile(harness.directory.path() / file, ReadFile(std::filesystem::path(SCROLLDESK_SOURCE_DIR) / "data" / file));
    WriteFile(harness.directory.path() / WorkFileName, "Search String: love Love\r\n");
    c.keys.scriptOn(harness.terminal);
    harness.terminal.type("\x1by\x1by");  // leave the editor, then the program
    EXPECT_EQ(harness.Run("X"), 0);
    const Screen& editing = harness.ScreenFromEnd(4);
    ASSERT_TRUE(ShowsTheEditor(editing));
    EXPECT_EQ(ScreenHarness::TextOf(editing, 1, 1, static_cast<int>(c.documentName.size()) + 1), c.documentName + " ");
    if (!c.documentName.empty()) {
      EXPECT_NE(ScreenHarness::RowOf(editing, 3).find_first_not_of(' '), std::string::npos) << "the file's first line";
    }
  }
}

TEST(EditorEntryTest, TheEditorsTrapStartsItAfreshForAMissingFileAndRestartsTheProgramOtherwise) {
  {
    ProgramHarness harness;
    harness.program.state.trap = ActiveTrap::Editor;
    harness.program.state.editor.DocumentName = "NOTES.TXT";
    harness.terminal.type(" ");
    const Next next = EditorTrap(harness.program, Failure(FileNotFound));
    EXPECT_EQ(next.place, Place::Editor);
    EXPECT_EQ(next.document, "");
    EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.back(), 9, 17, 26), "Cannot find file NOTES.TXT");
  }
  for (const auto& [number, message] : {std::pair{OutOfMemory, "       Not enough RAM Memory available"},
                                       std::pair{DiskFull, "  Error #  61: disk full"}}) {
    ProgramHarness harness;
    harness.program.state.trap = ActiveTrap::Editor;
    harness.terminal.type(" ");
    EXPECT_EQ(EditorTrap(harness.program, Failure(number)).place, Place::Startup);
    EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.back(), 9, 17,
                                    static_cast<int>(std::string_view(message).size())),
              message);
  }
}

// In and out of the editor ten thousand times: every hop goes through the trampoline, so a small stack holds,
// and nothing is kept from one visit to the next (the memory in use after 1,000 visits and after 9,000 more is
// the same, give or take what the allocator keeps).
TEST(EditorEntryTest, TenThousandVisitsKeepTheStackFlatAndMemorySteady) {
  ProgramHarness harness;
  WriteFile(harness.directory.path() / "SEARCH.CFG", FormatConfig(Settings{}));
  harness.terminal.recordScreensAtKeys = false;
  const auto visit = [&](int count) {
    for (int i = 0; i < count; ++i) {
      harness.terminal.type("2");      // title screen: the editor
      harness.terminal.press(AltF2);  // editor: back to the title screen
    }
    harness.terminal.type("\x1by");
    int status = -1;
    RunOnSmallStack([&] { status = harness.Run(); });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(harness.terminal.scriptEmpty());
    return mallinfo2().uordblks;
  };
  const std::size_t afterFirst = visit(1000);
  const std::size_t afterAll = visit(9000);
  EXPECT_LE(afterAll, afterFirst + 64 * 1024);
}

}  // namespace
}  // namespace sd::test
