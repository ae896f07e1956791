// Find (F2), Print Document (F5) and Date and Time (F6): what the find matches and where editing goes on, the
// find text kept for the next F2, what reaches the printer and when printing stops, a printer that fails or is
// not ready, and the 12-hour clock on row 1.
#include <filesystem>

#include "editor/EditorFixture.h"
#include "editor/FindPrintDate.h"
#include "harness/ScopedEnvironment.h"

namespace sd::test {
namespace {

// Drives the editor with scripted keys and checks what can be seen from outside: its state, the
// rows shown and the bytes in the printer's file. A test stores its lines with Document, plays
// keys with Run and then reads the editor state, which goes on from one Run to the next. Screens
// are recorded each time a key is read, so a prompt or window that is gone by the end is looked up
// by counting back from the last key. Table tests reset the editor for each case, so no find text,
// margin or position carries over.
const std::vector<std::string> ReferenceList = {
    "1. MIRACLE: Water to wine",  // 1
    "text of 1",                  // 2
    "10. MIRACLE: Centurion",     // 3
    "11. MIRACLE: Widow's son",   // 4
    "text of 11. and more",       // 5
    "the LORD said",              // 6
    "",                           // 7
    "last line",                  // 8
};

class FindTest : public EditorTest {
 protected:
  // The screen when the key `back` places from the end was read (1: the closing Home).
  const Screen& ShownAt(std::size_t back) const {
    // at() throws when `back` is 0 or larger than the number of keys read, so a wrong count fails
    // the test instead of reading a stray screen.
    return harness.terminal.screensAtKeys.at(harness.terminal.screensAtKeys.size() - back);
  }
};

TEST_F(FindTest, FindsForwardFromTheCurrentLineWithCapitalsCounting) {
  struct Case {
    const char* what;
    int downs;  // lines moved down before F2
    Keys find;
    int foundLine;  // 0: not found
    std::size_t position;
  } cases[] = {
      {"a number with its period from line 1", 0, Keys().type("11.\r"), 4, 0},
      {"the current line itself", 3, Keys().type("11.\r"), 4, 0},
      {"further on the line, at its column", 4, Keys().type("11.\r"), 5, 8},
      {"small letters do not find capitals", 0, Keys().type("lord\r"), 0, 0},
      {"capitals find capitals", 0, Keys().type("LORD\r"), 6, 4},
      {"text only above the current line", 5, Keys().type("Water\r"), 0, 0},
      {"an empty text: the first line that is not empty", 6, Keys().type("\r"), 8, 0},
      {"End takes off its place-holder and editing goes on", 0, Keys().type("Cent").press(dos::End).type("urion\r"),
       3, 13},
      {"any ending key but Esc accepts", 0, Keys().type("Widow").press(dos::Down), 4, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editor = EditorState{};
    Document(ReferenceList);
    Run(Keys().press(dos::Down, c.downs));
    // A copy, since the next Run draws over the screen.
    const Screen before = Shown();
    const int lineBefore = editor.CurrentLine;
    Run(Keys().press(dos::F2).then(c.find));
    // A search without a match must leave no trace, so all rows are compared, the prompt's row 1
    // among them.
    if (c.foundLine == 0) {
      EXPECT_EQ(editor.CurrentLine, lineBefore);
      for (int row = 1; row <= ScreenRows; ++row)
        EXPECT_EQ(ScreenHarness::RowOf(Shown(), row), ScreenHarness::RowOf(before, row)) << row;
      continue;
    }
    // The match's line on row 3, the text in reverse at its column, and editing on the next line, row 4.
    EXPECT_EQ(editor.CurrentLine, c.foundLine + 1);
    EXPECT_EQ(editor.CursorRow, 4);
    const std::string& line = ReferenceList[c.foundLine - 1];
    EXPECT_EQ(ShownText(3, 2, static_cast<int>(line.size())), line);
    const std::string next = static_cast<std::size_t>(c.foundLine) < ReferenceList.size() ? ReferenceList[c.foundLine] : "";
    // One cell more than the text is compared, so remains of a longer line would show.
    EXPECT_EQ(ShownText(4, 2, static_cast<int>(next.size()) + 1), next + " ");
    const ColourScheme& colours = shared.settings.colours;
    // Reverse is the menu's colours with foreground and background exchanged.
    const std::uint8_t reverse = MakeAttribute(colours.MenuBg, colours.MenuFg);
    // Document text starts at screen column 2, so position 8 is column 10.
    const int column = 2 + static_cast<int>(c.position);
    // The length comes from the text the editor kept. In the End case that is "Centurion" with 9
    // characters; a place-holder left in it would make 10 and fail here.
    const int length = static_cast<int>(editor.FindText.size());
    for (int i = 0; i < length; ++i) EXPECT_EQ(Shown().attribute(3, column + i), reverse) << i;
    // The cell behind the match bounds the highlight; without this check a whole reversed line
    // would pass.
    EXPECT_NE(Shown().attribute(3, column + length), reverse);
  }
}

TEST_F(FindTest, TheFindTextIsKeptForTheNextF2) {
  Document(ReferenceList);
  Run(Keys().press(dos::F2).type("11.\r"));
  EXPECT_EQ(editor.CurrentLine, 5);
  Run(Keys().press(dos::Up).press(dos::F2).type("\r"));  // the same text again, from line 4
  // The last keys read are F2, Enter and the closing Home, so 2 back is the prompt waiting for
  // Enter with the kept text already in it.
  EXPECT_EQ(ScreenHarness::TextOf(ShownAt(2), 1, 1, 11), "Srch -> 11.");
  EXPECT_EQ(editor.CurrentLine, 5);
  Run(Keys().press(dos::F2).type("\r"));  // from line 5: its own line
  EXPECT_EQ(editor.CurrentLine, 6);
  Run(Keys().press(dos::F2).type("\r"));  // no further line holds it
  EXPECT_EQ(editor.CurrentLine, 6);
  EXPECT_EQ(editor.FindText, "11.");
  EXPECT_EQ(Lines(), ReferenceList);
}

TEST_F(FindTest, EscLeavesEverythingAsItWas) {
  Document(ReferenceList);
  Run(Keys().press(dos::Down, 2));
  const Screen before = Shown();
  Run(Keys().press(dos::F2).type("Water\x1b"));
  EXPECT_EQ(editor.CurrentLine, 3);
  for (int row = 1; row <= ScreenRows; ++row)
    EXPECT_EQ(ScreenHarness::RowOf(Shown(), row), ScreenHarness::RowOf(before, row)) << row;
}

// After the last possible line there is no next one to edit, so the current line stays on the
// match and the cursor on row 3.
TEST_F(FindTest, AMatchOnTheLastLineOfAllGoesOnAtTheMatch) {
  Document({});
  // Stored directly at the highest line number, which leaves the lines before it empty for the
  // search to pass over.
  StoreLine(shared, editor, MaxDocumentLines, "the very end");
  editor.EndLine = MaxDocumentLines + 1;
  Run(Keys().press(dos::F2).type("end\r"));
  EXPECT_EQ(editor.CurrentLine, MaxDocumentLines);
  EXPECT_EQ(editor.CursorRow, 3);
  EXPECT_EQ(ShownText(3, 2, 12), "the very end");
}

// The 75 letters fill columns 2 to 76, so "needle" starts at column 77 and only "need" fits. The
// other two characters, if drawn, would land at the start of row 4.
TEST_F(FindTest, AMatchBeyondTheScreensEdgeWritesNothingOnTheNextRow) {
  Document({std::string(75, 'x') + "needle", "second"});
  Run(Keys().press(dos::F2).type("needle\r"));
  EXPECT_EQ(editor.CurrentLine, 2);
  EXPECT_EQ(ShownText(3, 77, 4), "need");
  EXPECT_EQ(ShownText(4, 1, 7), " second");
}

// The printer port LPT1 prints to a file of the scratch directory.
class PrintTest : public EditorTest {
 protected:
  std::filesystem::path PrinterFile() const { return harness.directory.path() / "printer.out"; }
  // A file that was never created reads as "(nothing)", which keeps it apart from a job that wrote
  // an empty file.
  std::string Printed() const {
    return std::filesystem::exists(PrinterFile()) ? ReadFile(PrinterFile()) : std::string("(nothing)");
  }
  // The base class is constructed first, so the scratch directory exists when this initialiser
  // asks for its path. As a member it is in force before the test's body starts.
  ScopedEnvironment printer{"SCROLLDESK_PRN_LPT1", PrinterFile().string()};
};

// EndLine itself is printed too, which gives the empty line after the document's last one. Each
// line starts with one space less than the left margin: margin 4 gives three.
TEST_F(PrintTest, PrintsEveryLineUpToEndLineAndAClosingFormFeed) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    Keys before;
    std::string printed;
  } cases[] = {
      {"two lines give three, the third empty", {"one", "two"}, Keys(), " one\r\n two\r\n \r\n\f"},
      {"a page break is a form feed, the next line right after it", {"a", "PAGEBREAK", "b"}, Keys(),
       " a\r\n\f b\r\n \r\n\f"},
      {"the left margin's spaces", {"one"}, Keys().press(dos::AltM).type("4\r\r"), "   one\r\n   \r\n\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Output of the case before must not be taken for this one's.
    std::filesystem::remove(PrinterFile());
    editor = EditorState{};
    Document({});
    std::vector<std::string> lines = c.lines;
    // The word PAGEBREAK in a case becomes the text this editor uses for a page break, which the
    // printer must receive as a form feed without a line end.
    for (std::string& line : lines)
      if (line == "PAGEBREAK") line = editor.PageBreakText;
    Document(lines);
    Run(c.before);
    Run(Keys().press(dos::F5));
    EXPECT_EQ(Printed(), c.printed);
    EXPECT_EQ(Lines(), lines);
    EXPECT_EQ(ShownText(1, 1, 20), std::string(20, ' '));  // the prompt row is cleared
  }
}

TEST_F(PrintTest, ShowsTheLineNumberAndTheWayToStop) {
  Document({"one", "two"});
  // The keys go to the terminal directly because those for the running job must be queued as busy
  // keys; Run then adds only its closing key.
  harness.terminal.press(dos::F5);
  harness.terminal.pressWhileBusy("x");  // taken and ignored
  Run(Keys());
  EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.at(1), 1, 1, 23), "Printing line number 1 ");
  EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.at(1), 1, 40, 33),
            "Press Esc key to abort print job.");
  EXPECT_EQ(Printed(), " one\r\n two\r\n \r\n\f");
}

TEST_F(PrintTest, EscStopsTheJobAndAFormFeedClosesIt) {
  Document(Numbered(50));
  harness.terminal.press(dos::F5);
  harness.terminal.pressWhileBusy("x");
  harness.terminal.pressWhileBusy("y");
  harness.terminal.pressWhileBusy(EscapeKey);  // seen before line 3 is sent
  const auto left = Run(Keys());
  EXPECT_FALSE(left);  // the Esc does not open the exit question afterwards
  EXPECT_EQ(Printed(), " line 1\r\n line 2\r\n\f");
  EXPECT_EQ(Lines(), Numbered(50));
  EXPECT_EQ(editor.CurrentLine, 1);
}

TEST_F(PrintTest, APrinterNotReadyPrintsNothing) {
  // This replaces the fixture's setting of the same variable. The parent directory does not exist,
  // so the file cannot be opened.
  ScopedEnvironment unusable("SCROLLDESK_PRN_LPT1", (harness.directory.path() / "no-such-dir" / "out").string());
  Document({"one"});
  // Draws the editor once, so there is a screen to compare with after the window closes.
  Run(Keys());
  const Screen before = Shown();
  Run(Keys().press(dos::F5).type(" "));
  // The keys read are F5, the space and the closing Home; the second from the end is the space,
  // read while the window stands.
  const Screen& window = harness.terminal.screensAtKeys.at(harness.terminal.screensAtKeys.size() - 2);
  EXPECT_EQ(ScreenHarness::TextOf(window, 9, 21, 34), "Printer Not Ready.  Press Esc key.");
  const ColourScheme& colours = shared.settings.colours;
  EXPECT_EQ(AttributeForeground(window.attribute(9, 21)), colours.Window2Fg);
  EXPECT_EQ(AttributeBackground(window.attribute(9, 21)), colours.Window2Bg);
  EXPECT_EQ(harness.Beeps(), 1);
  EXPECT_FALSE(std::filesystem::exists(harness.directory.path() / "no-such-dir"));
  EXPECT_EQ(ShownText(9, 21, 34), ScreenHarness::TextOf(before, 9, 21, 34));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one"}));
}

// Unlike a printer that is not ready, /dev/full can be opened but refuses what is written to it,
// so the error comes up once the job is under way.
TEST_F(PrintTest, APrinterFailureKeepsTheDocument) {
  ScopedEnvironment full("SCROLLDESK_PRN_LPT1", "/dev/full");
  Document({"one", "two"});
  // An unsaved change is made first, "two" to "Xwo", to show that the failure does not lose it.
  Run(Keys().press(dos::Down).type("X"));
  const Screen before = Shown();
  const auto left = Run(Keys().press(dos::F5).type(" "));
  EXPECT_FALSE(left);
  const Screen& window = harness.terminal.screensAtKeys.at(harness.terminal.screensAtKeys.size() - 2);
  EXPECT_EQ(ScreenHarness::TextOf(window, 9, 17, 24), "  Error #  61: disk full");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "Xwo"}));
  EXPECT_EQ(editor.CurrentLine, 2);
  // Row 1 is left out, since the job writes its progress there.
  for (int row = 2; row <= ScreenRows; ++row)
    EXPECT_EQ(ScreenHarness::RowOf(Shown(), row), ScreenHarness::RowOf(before, row)) << row;
}

// Hours above 12 lose 12 and get no leading zero, so 13:05 is "1:05pm", while 9:15 keeps its zero
// as "09:15am". Midnight and noon both show 12.
TEST_F(EditorTest, DateAndTimeOnRowOne) {
  struct Case {
    int hour, minute;
    std::string time;
  } cases[] = {
      {13, 5, "1:05pm "}, {0, 30, "12:30am "}, {9, 15, "09:15am "}, {12, 40, "12:40pm "}, {23, 59, "11:59pm "},
  };
  Document({"one"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    // The order is hour, minute, second, month, day, year.
    harness.clock.setTime({c.hour, c.minute, 0, 6, 1, 1990});
    Run(Keys().press(dos::F6).type(" "));
    const Screen& shown = harness.terminal.screensAtKeys.at(harness.terminal.screensAtKeys.size() - 2);
    // The date takes columns 9 to 24 and "TIME IS: " starts at column 58.
    const std::string expected = std::string(8, ' ') + "DATE: 06-01-1990" + std::string(33, ' ') + "TIME IS: " + c.time;
    EXPECT_EQ(ScreenHarness::TextOf(shown, 1, 1, static_cast<int>(expected.size())), expected);
    EXPECT_EQ(ShownText(1, 1, 20), std::string(20, ' '));  // cleared after the key
    EXPECT_EQ(editor.CurrentLine, 1);
  }
  // A day above 12 proves that the month comes first.
  EXPECT_EQ(DateShown({0, 0, 0, 12, 31, 2024}), "12-31-2024");
}

}  // namespace
}  // namespace sd::test
