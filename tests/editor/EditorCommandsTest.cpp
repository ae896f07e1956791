// The editor's commands and windows: centring, the date and dash lines, the tab and margin prompts, the help
// index handing on its key, the exit question, the memory check, the reference files, the keys still to come,
// Clear Document, the DOS shell, and entering the editor (status row, colours, NOT FOUND).
#include <algorithm>

#include "editor/EditorFixture.h"
#include "services/ServiceTestSupport.h"

namespace sd::test {
namespace {

// Every row, character and colour, of two screens alike, and the cursor in the same place.
void ExpectSameScreen(const Screen& shown, const Screen& expected) {
  // The rows are compared first so that a failure names the row and shows its text; the comparison
  // of the images below also catches a change of colour alone.
  for (int row = 1; row <= ScreenRows; ++row)
    EXPECT_EQ(ScreenHarness::RowOf(shown, row), ScreenHarness::RowOf(expected, row)) << "row " << row;
  EXPECT_TRUE(shown.image == expected.image) << "the characters or their colours differ";
  EXPECT_EQ(std::pair(shown.cursor.row, shown.cursor.column), std::pair(expected.cursor.row, expected.cursor.column));
}

// For messages shown and wiped again between two keys, which no screen taken at a key holds. The
// tests set recordPresents before the editor runs; with no screens recorded the answer is false.
bool AnyPresented(const MemoryTerminal& terminal, int row, int column, const std::string& text) {
  return std::any_of(terminal.presentedScreens.begin(), terminal.presentedScreens.end(), [&](const Screen& screen) {
    return ScreenHarness::TextOf(screen, row, column, static_cast<int>(text.size())) == text;
  });
}

// The spaces are 39 less half the length, and a half goes to the even number: 11 characters give
// 33.5 and so 34 spaces, 13 give 32.5 and so 32. At 100 characters the result is -11, and the text
// stays as it is.
TEST_F(EditorTest, CentreDateAndDashLines) {
  struct Case {
    const char* what;
    std::string line;
    int key;
    std::string result;
  } cases[] = {
      {"5 letters in a field of 78: 39 - 2.5 = 36.5 gives 36 spaces", "abcde", dos::AltC,
       std::string(36, ' ') + "abcde"},
      {"11 characters: 34 spaces", "abcdefghijk", dos::AltC, std::string(34, ' ') + "abcdefghijk"},
      {"13 characters: 32 spaces", "abcdefghijklm", dos::AltC, std::string(32, ' ') + "abcdefghijklm"},
      {"a line wider than the field gets no spaces", std::string(100, 'w'), dos::AltC, std::string(100, 'w')},
      {"the date is appended", "Written ", dos::AltZ, "Written 06-01-1990"},
      {"a dash line fills the field", "old text", dos::AltX, std::string(78, '-')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The second line gives the key somewhere to move down to, so an EndLine of 3 shows that no
    // line was added.
    Document({c.line, "next"});
    Run(Keys().press(c.key));
    EXPECT_EQ(Lines()[0], c.result);
    EXPECT_EQ(editor.CurrentLine, 2);
    EXPECT_EQ(editor.EndLine, 3);
  }
}

// A prompt opens on the old text and typing goes over it: where the right margin falls below the
// left, "9" turns 80 into 90 and Del leaves 9, less than 10. A refused margin sets 1 and 80, not
// the 2 and 80 of a fresh state. The left margin takes effect at its own Enter, before the right
// one is asked for, so Esc there does not undo it.
TEST_F(EditorTest, TabAndMarginPrompts) {
  struct Case {
    const char* what;
    Keys keys;
    int left, right, tab;
    std::string leftText, rightText, tabText;
  } cases[] = {
      {"left margin 0 resets both", Keys().press(dos::AltM).type("0\r"), 1, 80, 5, "1", "80", "5"},
      {"left margin 71 resets both", Keys().press(dos::AltM).type("71\r"), 1, 80, 5, "1", "80", "5"},
      {"margins 10 and 50", Keys().press(dos::AltM).type("10\r50\r"), 10, 50, 5, "10", "50", "5"},
      {"right margin 81 resets both", Keys().press(dos::AltM).type("10\r81\r"), 1, 80, 5, "1", "80", "5"},
      {"a right margin below the left resets both",
       Keys().press(dos::AltM).type("10\r9").press(dos::Del).type("\r"), 1, 80, 5, "1", "80", "5"},
      {"Esc at the right margin keeps the new left margin", Keys().press(dos::AltM).type("30\r\x1b"), 30, 80,
       5, "30", "80", "5"},
      {"Esc at the left margin changes nothing but the text", Keys().press(dos::AltM).type("7\x1b"), 2, 80, 5,
       "7", "80", "5"},
      {"tab 74 with margins 1 and 80 is taken",
       Keys().press(dos::AltM).type("1\r80\r").press(dos::AltA).type("74\r"), 1, 80, 74, "1", "80", "74"},
      {"tab 75 with margins 1 and 80 resets to 5",
       Keys().press(dos::AltM).type("1\r80\r").press(dos::AltA).type("75\r"), 1, 80, 5, "1", "80", "5"},
      {"tab 0 resets to 5", Keys().press(dos::AltA).type("0\r"), 2, 80, 5, "2", "80", "5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases that leave a margin alone count on the starting 2 and 80, which an earlier case
    // would have changed.
    editor = EditorState{};
    Document({"text"});
    Run(c.keys);
    EXPECT_EQ(editor.LeftMargin, c.left);
    EXPECT_EQ(editor.RightMargin, c.right);
    EXPECT_EQ(editor.TabSize, c.tab);
    // The texts are checked apart from the numbers because they can differ: "7" and Esc leave 7 in
    // the text and 2 in the margin.
    EXPECT_EQ(editor.leftMarginText, c.leftText);
    EXPECT_EQ(editor.rightMarginText, c.rightText);
    EXPECT_EQ(editor.tabSizeText, c.tabText);
    EXPECT_EQ(ShownText(1, 1, 20), std::string(20, ' '));  // the prompt row cleared
    EXPECT_EQ(Lines()[0], "text");
  }
}

TEST_F(EditorTest, PromptsShowTheirLabelAndText) {
  Document({"text"});
  harness.terminal.press(dos::AltM);
  harness.terminal.press(EscapeKey);
  Run(Keys());
  // Screen 0 is the one at Alt-M, before the prompt opens; screen 1 is taken as Esc is read, with
  // the prompt still up.
  const Screen& atPrompt = harness.terminal.screensAtKeys.at(1);
  EXPECT_EQ(ScreenHarness::TextOf(atPrompt, 1, 1, 16), "Left Margin: 2  ");
}

TEST_F(EditorTest, HelpIndexHandsOnTheKeyThatClosedIt) {
  Document({"one", "two"});
  Run(Keys().press(dos::F1).type("\x1b"));  // Esc acts as Enter
  EXPECT_EQ(editor.CurrentLine, 2);
  EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.at(1), 4, 12, 14), "[ HELP INDEX ]");
  EXPECT_EQ(ShownText(4, 12, 14), std::string(14, ' '));
  Run(Keys().press(dos::F1).press(dos::F2).type("\x1b"));  // F2 opens the find prompt at once
  // The last screen belongs to the closing Home, so the one before it was taken as the find prompt
  // read Esc.
  EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.at(harness.terminal.screensAtKeys.size() - 2), 1,
                                  1, 7),
            "Srch ->");
  EXPECT_EQ(editor.CurrentLine, 2);
  Run(Keys().press(dos::F1).press(dos::F1));  // F1 only closes it
  EXPECT_EQ(editor.CurrentLine, 2);
}

TEST_F(EditorTest, ExitQuestion) {
  Document({"kept"});
  Run(Keys().type("x"));
  // A copy, not a reference: the next Run adds to the list of screens, which may move those
  // already in it.
  const Screen before = Shown();
  const auto stayed = Run(Keys().type("\x1bn"));
  EXPECT_FALSE(stayed);
  EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.at(harness.terminal.screensAtKeys.size() - 2), 9,
                                  24, 32),
            "EXIT SCROLL-DESK EDITOR?   (Y/N)");
  EXPECT_EQ(ScreenHarness::RowOf(Shown(), 9), ScreenHarness::RowOf(before, 9));
  EXPECT_EQ(Lines()[0], "xept");
  EXPECT_EQ(editor.CurrentLine, 1);

  const auto left = Run(Keys().type("\x1bY"));
  // This has to end the test on failure, since the value is dereferenced next.
  ASSERT_TRUE(left);
  EXPECT_EQ(left->place, Place::Reinitialise);
  EXPECT_EQ(shared.settings.startFlag, "X");
  EXPECT_EQ(shared.store.BlocksInUse(), 0);  // the store released, the document discarded
  EXPECT_EQ(editor.EndLine, 0);
}

TEST_F(EditorTest, WaysOut) {
  struct Case {
    const char* what;
    std::string document;
    int key;
    Place place;
    std::string next;
  } cases[] = {
      {"Alt-F1 to the word-search program", "", dos::AltF1, Place::Reinitialise, ""},
      {"Alt-F2 to the title screen", "", dos::AltF2, Place::Startup, ""},
      {"Alt-F4 from another document opens the miracles", "NOTES.TXT", dos::AltF4, Place::Editor,
       "MIRACLE.DAT"},
      {"Alt-F5 from the miracles opens the parables", "MIRACLE.DAT", dos::AltF5, Place::Editor, "PARABLE.DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The flag is expected to be X only after Reinitialise, so the X of the first case would fail
    // the later ones.
    shared.settings.startFlag.clear();
    Document({"text"});
    // The name comes after Document(), which enters the editor on an unnamed document.
    editor.DocumentName = c.document;
    // Run returns at the key that leaves the editor, with its Home still in the script. Unless
    // WaitKey() took it out, the next case would read it first.
    const auto left = Run(Keys().press(c.key));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->place, c.place);
    EXPECT_EQ(left->document, c.next);
    EXPECT_EQ(shared.settings.startFlag, c.place == Place::Reinitialise ? "X" : "");
    EXPECT_EQ(shared.trap, ActiveTrap::Shell);
    WaitKey();  // the closing key the editor, once left, did not read
  }
}

TEST_F(EditorTest, ReferenceListOfTheOpenFile) {
  Document({"1. MIRACLE: Water to wine", "2. MIRACLE: The nobleman's son", "3. MIRACLE: A catch of fish"});
  // With this name Alt-F4 shows a list and the editor stays; from another document the same key
  // leaves to open the file.
  editor.DocumentName = "MIRACLE.DAT";
  // A pass without an edit draws the status row for the new name, so the screen kept for the
  // comparison has it too.
  Run(Keys());
  const Screen before = Shown();
  Run(Keys().press(dos::AltF4).type(" "));
  const Screen& window = harness.terminal.screensAtKeys.at(harness.terminal.screensAtKeys.size() - 2);
  EXPECT_NE(ScreenHarness::RowOf(window, 3).find("MIRACLES OF CHRIST"), std::string::npos);
  // The document holds three entries, so number 7 cannot come from its text.
  EXPECT_EQ(ScreenHarness::TextOf(window, 9, 6, 20), "7. Cleansing a leper");
  // The screen back as it was, the lines the next pass does not draw too.
  ExpectSameScreen(Shown(), before);
  EXPECT_EQ(editor.DocumentName, "MIRACLE.DAT");
}

TEST_F(EditorTest, MemoryCheckShowsWhatTheStoreCanStillTake) {
  // "line 1" to "line 100" hold 692 characters, and each line takes 3 bytes more in the store: 992 of its
  // 2,097,152 bytes. The copies each pass leaves behind are taken back when room is needed, so they do not count.
  Document(Numbered(100));
  harness.terminal.recordPresents = true;
  // Read after the document is set up, so the difference covers only the passes, nearly all of it
  // the time the message stands.
  const double ticks = harness.clock.ticks();
  Run(Keys().press(dos::AltF3));
  EXPECT_TRUE(AnyPresented(harness.terminal, 11, 31, " 2096160  bytes free"));
  EXPECT_NEAR(harness.clock.ticks() - ticks, 54, 1);
  EXPECT_EQ(ShownText(11, 31, 10), "          ");
  // Three letters more on line 1, three bytes less.
  harness.terminal.presentedScreens.clear();
  Run(Keys().press(dos::End).type("abc").press(dos::AltF3));
  EXPECT_EQ(Lines()[0], "line 1abc");
  EXPECT_TRUE(AnyPresented(harness.terminal, 11, 31, " 2096157  bytes free"));
}

TEST_F(EditorTest, ClearDocumentKeepsTheMargins) {
  Document({"one", "two", "three"});
  Run(Keys().press(dos::AltM).type("10\r60\r").press(dos::AltA).type("8\r").press(dos::Down));
  editor.DocumentName = "NOTES.TXT";
  Run(Keys().press(dos::F7));
  EXPECT_EQ(editor.LeftMargin, 10);
  EXPECT_EQ(editor.RightMargin, 60);
  EXPECT_EQ(editor.TabSize, 5);
  EXPECT_EQ(editor.tabSizeText, "5");
  EXPECT_EQ(editor.DocumentName, "");
  EXPECT_EQ(editor.CurrentLine, 1);
  // A cleared document is one empty line, not none, so EndLine is 2.
  EXPECT_EQ(editor.EndLine, 2);
  EXPECT_EQ(Lines(), std::vector<std::string>{""});
  EXPECT_EQ(ShownText(1, 1, 12), std::string(12, ' '));
  EXPECT_EQ(ShownText(4, 1, 80), std::string(80, ' '));
}

TEST_F(EditorTest, StatusRowAndHeadingColours) {
  Document({"12. PARABLE: The Rich Fool", "a parable: in small letters", "7. MIRACLE: at the end"});
  const ColourScheme& c = shared.settings.colours;
  // If the two colours were the same, the checks below would pass whatever the editor drew.
  ASSERT_NE(c.FirstLetterFg, c.MenuFg);
  // These three read the screen as Document() drew it, before any pass. Row 4 keeps the ordinary
  // colour because its "parable:" is in small letters.
  EXPECT_EQ(ScreenHarness::Foreground(3, 2), c.FirstLetterFg);
  EXPECT_EQ(ScreenHarness::Foreground(4, 2), c.MenuFg);
  EXPECT_EQ(ScreenHarness::Foreground(5, 2), c.FirstLetterFg);
  Run(Keys());
  EXPECT_EQ(ShownText(1, 62, 8), "Row    1");
  EXPECT_EQ(editor.EndLine, 4);
  Run(Keys().press(dos::Down, 2));
  EXPECT_EQ(ShownText(1, 62, 15), "Row    3 Col  2");
  // 29 + 22 + 29 characters fill the 80 columns.
  EXPECT_EQ(ScreenHarness::RowOf(Shown(), 2),
            std::string(29, '\xCD') + "\x10 Scroll-Desk Editor \x11" + std::string(29, '\xCD'));
  // Row 5 is now the current line, drawn by the pass; the heading colour has to reach beyond its
  // first letter.
  for (int column : {2, 20}) EXPECT_EQ(AttributeForeground(Shown().attribute(5, column)), c.FirstLetterFg);
}

TEST_F(EditorTest, NewDocumentAndNotFound) {
  harness.terminal.recordPresents = true;
  // The key is queued beforehand because RunEditor returns only once the editor is left.
  harness.terminal.press(dos::AltF2);
  const double ticks = harness.clock.ticks();
  const Next next = RunEditor(shared, editor, "NOSUCH.TXT");
  EXPECT_EQ(next.place, Place::Startup);
  EXPECT_TRUE(AnyPresented(harness.terminal, 9, 24, "NOSUCH.TXT NOT FOUND!"));
  EXPECT_EQ(harness.Beeps(), 1);
  EXPECT_NEAR(harness.clock.ticks() - ticks, 36, 1);
  // Then an empty unnamed document: line 1 on row 3, Row 1 on the status row.
  const Screen& editing = harness.terminal.screensAtKeys.back();
  EXPECT_EQ(ScreenHarness::TextOf(editing, 1, 1, 15), std::string(15, ' '));
  EXPECT_EQ(ScreenHarness::TextOf(editing, 1, 62, 8), "Row    1");
  EXPECT_EQ(editing.cursor.row, 3);
  EXPECT_EQ(editing.cursor.column, 2);
  // The message took columns 24 to 44 of this row, all within the 30 columns checked.
  EXPECT_EQ(ScreenHarness::TextOf(editing, 9, 20, 30), std::string(30, ' '));
}

TEST_F(EditorTest, AnExistingFileGoesToTheLoader) {
  WriteFile(harness.directory.path() / "NOTES.TXT", "a line\r\n");
  harness.terminal.press(dos::AltF2);
  RunEditor(shared, editor, "NOTES.TXT");
  const Screen& editing = harness.terminal.screensAtKeys.back();
  EXPECT_EQ(ScreenHarness::TextOf(editing, 1, 1, 10), "NOTES.TXT ");
  EXPECT_EQ(ScreenHarness::TextOf(editing, 3, 2, 6), "a line");
  EXPECT_EQ(shared.trap, ActiveTrap::Shell);  // left again
}

TEST_F(EditorTest, DosShellRunsAndTheScreenComesBack) {
  // This program ends at once and reads nothing, so the test does not wait for someone to leave a
  // shell.
  ScopedEnvironment shell{"SHELL", "/bin/true"};
  Document({"text", "more text", "the last line"});
  Run(Keys());
  const Screen before = Shown();
  Run(Keys().press(dos::AltS));
  EXPECT_EQ(harness.terminal.suspends, 1);
  EXPECT_EQ(harness.terminal.resumes, 1);
  ExpectSameScreen(Shown(), before);
}

}  // namespace
}  // namespace sd::test
