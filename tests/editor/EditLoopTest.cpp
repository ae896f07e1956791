// The edit loop: typing and word wrap at the right margin, Enter, Tab, page breaks, the line moves and page
// keys, insert and delete line, lines longer than the field, the line limit, and the store taking back the
// dead copies every pass leaves.
#include "editor/EditorFixture.h"

namespace sd::test {
namespace {

// With the space the cases add this makes 72 characters, so End puts the cursor in column 74. Six
// more letters still fit; the seventh lands in column 80, the right margin, and sets off the wrap.
const std::string A71(71, 'a');

TEST_F(EditorTest, TypingAndWordWrapAtTheRightMargin) {
  struct Case {
    const char* what;
    std::vector<std::string> document;
    Keys keys;
    std::vector<std::string> lines;
    int currentLine, cursorColumn;
  } cases[] = {
      {"an 11-letter word crossing the margin moves to a new line below", {A71 + " ", "next"},
       Keys().press(dos::End).type("abcdefghijk"), {A71, "abcdefghijk", "next"}, 2, 13},
      {"a space at the margin opens an empty line", {std::string(78, 'b'), "next"},
       Keys().press(dos::End).type(" "), {std::string(78, 'b'), "", "next"}, 2, 2},
      // Broken where it reaches the margin, it stays one line of the file.
      {"a long word without a space goes on in the next line", {std::string(78, 'c'), "xyz"},
       Keys().press(dos::End).type("d"), {std::string(78, 'c'), "d", "xyz"}, 2, 3},
      {"Enter on line 3 of 10 moves down without splitting and adds a line at the end", Numbered(10),
       Keys().press(dos::Down, 2).press(dos::Right).type("\r"), [] {
         auto lines = Numbered(10);
         lines.push_back("");
         return lines;
       }(), 4, 2},
      {"Tab in mid-line appends the tab size in spaces, the cursor behind them", {"abc"},
       Keys().press(dos::Right).type("\t"), {"abc     "}, 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness.terminal.screensAtKeys.clear();
    Document(c.document);
    Run(c.keys);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(editor.CurrentLine, c.currentLine);
    // The pass after the last key puts the cursor where typing goes on.
    EXPECT_EQ(Shown().cursor.column, c.cursorColumn);
    EXPECT_EQ(Shown().cursor.row, c.currentLine + 2);
  }
}

TEST_F(EditorTest, WordWrapRedrawsTheLinesBelow) {
  Document({A71 + " ", "second", "third"});
  Run(Keys().press(dos::End).type("abcdefg"));
  EXPECT_EQ(ShownText(3, 1, 80), " " + A71 + std::string(8, ' '));  // the moved word wiped from row 3
  EXPECT_EQ(ShownText(4, 2, 8), "abcdefg ");
  EXPECT_EQ(ShownText(5, 2, 6), "second");
  EXPECT_EQ(ShownText(6, 2, 5), "third");
  EXPECT_EQ(editor.EndLine, 5);
}

TEST_F(EditorTest, PageBreakReplacesTheLineAndMovesDown) {
  Document({"some text here", "next"});
  Run(Keys().type("\n"));
  EXPECT_EQ(Lines()[0], "\f");  // a form feed, shown as the page-break line
  EXPECT_EQ(editor.PageBreakText, "\xCD\xCD\xCDPg Brk\xCD\xCD\xCD");
  EXPECT_EQ(ShownText(3, 1, 20), " " + editor.PageBreakText + std::string(7, ' '));
  EXPECT_EQ(editor.CurrentLine, 2);
}

TEST_F(EditorTest, PageKeys) {
  struct Case {
    const char* what;
    int documentLines;
    Keys keys;
    int currentLine;
    int firstShown;  // the line on row 3
    int lastShown;   // the last line with text, or 0
    int lastShownRow;
  } cases[] = {
      {"Ctrl-PgDn in 5 lines shows them all, the empty line after them, cursor on line 1", 5,
       Keys().press(dos::CtrlPgDn), 1, 1, 5, 7},
      {"Ctrl-PgDn in 40 lines shows lines 19 to 41, cursor on line 19", 40, Keys().press(dos::CtrlPgDn), 19, 19, 40,
       24},
      {"PgUp on page 1 redraws lines 1 to 23 and goes to line 1", 40, Keys().press(dos::Down, 5).press(dos::PgUp), 1,
       1, 23, 25},
      {"PgDn moves a page on", 60, Keys().press(dos::Down, 2).press(dos::PgDn), 24, 24, 46, 25},
      {"PgUp from page 2 goes back to line 1", 60, Keys().press(dos::PgDn).press(dos::Down, 3).press(dos::PgUp), 1,
       1, 23, 25},
      {"PgUp from page 3 goes back to page 2", 80, Keys().press(dos::PgDn, 2).press(dos::PgUp), 24, 24, 46, 25},
      {"PgDn near the end puts the current line on top", 30, Keys().press(dos::Down, 9).press(dos::PgDn), 10, 10, 30,
       23},
      {"Ctrl-PgUp goes back to line 1", 60, Keys().press(dos::PgDn).press(dos::CtrlPgUp), 1, 1, 23, 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    harness.terminal.screensAtKeys.clear();
    // Assigned in place, as the store's marker reads this same member; the page reached in one
    // case does not carry over.
    editor = EditorState{};
    Document(Numbered(c.documentLines));
    Run(c.keys);
    EXPECT_EQ(editor.CurrentLine, c.currentLine);
    EXPECT_EQ(editor.CursorRow, 3);
    EXPECT_EQ(ShownText(3, 2, 12), ("line " + std::to_string(c.firstShown) + "        ").substr(0, 12));
    const std::string last = "line " + std::to_string(c.lastShown);
    EXPECT_EQ(ShownText(c.lastShownRow, 2, static_cast<int>(last.size())), last);
    if (c.lastShownRow < 25) {
      EXPECT_EQ(ShownText(c.lastShownRow + 1, 1, 80), std::string(80, ' '));
    }
  }
}

TEST_F(EditorTest, LineMovesAndRowKeys) {
  Document(Numbered(30));
  Run(Keys().press(dos::Up));  // at line 1: nothing
  EXPECT_EQ(editor.CurrentLine, 1);
  Run(Keys().press(dos::Down, 24));  // from row 25 the text scrolls
  EXPECT_EQ(editor.CurrentLine, 25);
  EXPECT_EQ(editor.CursorRow, 25);
  EXPECT_EQ(ShownText(3, 2, 6), "line 3");
  Run(Keys().press(dos::CtrlHome));
  EXPECT_EQ(editor.CurrentLine, 3);
  Run(Keys().press(dos::Up));
  EXPECT_EQ(ShownText(3, 2, 6), "line 2");
  Run(Keys().press(dos::CtrlEnd));
  EXPECT_EQ(editor.CurrentLine, 24);
  EXPECT_EQ(editor.CursorRow, 25);
  Run(Keys().press(dos::Down, 10));  // never past the last line
  EXPECT_EQ(editor.CurrentLine, 30);
}

TEST_F(EditorTest, ScrollingMovesOnlyTheMarginRectangle) {
  Document(Numbered(30));
  // The margins change after the page is drawn. The two marks go straight to the screen, one on
  // each side of columns 10 to 50.
  editor.LeftMargin = 10;
  editor.RightMargin = 50;
  WriteAt(25, 60, "keep", 7, 0);
  WriteAt(25, 5, "also", 7, 0);
  Run(Keys().press(dos::CtrlEnd).press(dos::Down));
  EXPECT_EQ(ShownText(25, 60, 4), "keep");
  // A scroll of whole rows would have carried "keep" up to this row.
  EXPECT_EQ(ShownText(24, 60, 4), "    ");
  EXPECT_EQ(ShownText(25, 5, 4), "also");
}

TEST_F(EditorTest, InsertAndDeleteLine) {
  Document(Numbered(5));
  Run(Keys().press(dos::Down).press(dos::F3).type("new"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"line 1", "new", "line 2", "line 3", "line 4", "line 5"}));
  EXPECT_EQ(ShownText(5, 2, 6), "line 2");
  Run(Keys().press(dos::Down).press(dos::F4));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"line 1", "new", "line 3", "line 4", "line 5"}));
  EXPECT_EQ(ShownText(5, 2, 6), "line 3");
  EXPECT_EQ(ShownText(7, 2, 6), "line 5");
  EXPECT_EQ(ShownText(8, 1, 80), std::string(80, ' '));
}

TEST_F(EditorTest, ALineLongerThanTheFieldKeepsItsTail) {
  const std::string longLine = std::string(60, 'x') + " " + std::string(39, 'y');  // 100 characters
  Document({longLine, "next"});
  EXPECT_EQ(ScreenHarness::Text(3, 2, 79), longLine.substr(0, 79));  // drawn to the screen's edge, no further
  EXPECT_EQ(ScreenHarness::Text(4, 1, 6), " next ");
  Run(Keys().type("Z").press(dos::Down).press(dos::Up));
  EXPECT_EQ(Lines()[0], "Z" + longLine.substr(1));
  // End on it holds it as pieces that fit the field, the cursor behind the last: still one line of the file.
  Run(Keys().press(dos::End).type("\t"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Z" + std::string(59, 'x') + " ", std::string(39, 'y') + "     ", "next"}));
  EXPECT_EQ(LinesOfFile(), (std::vector<std::string>{"Z" + longLine.substr(1) + "     ", "next"}));
  EXPECT_EQ(ShownText(4, 1, 1), ContinuationMark);
  Run(Keys().press(dos::End).type("!?"));
  EXPECT_EQ(LinesOfFile(), (std::vector<std::string>{"Z" + longLine.substr(1) + "     !?", "next"}));
}

TEST_F(EditorTest, InsertionsAtTheLineLimitBeepAndInsertNothing) {
  std::vector<std::string> full = Numbered(MaxDocumentLines);
  Document(full);
  Run(Keys().press(dos::F3));
  EXPECT_EQ(harness.Beeps(), 1);
  EXPECT_EQ(Lines(), full);
  // On line 4000, Enter stays there and a wrap keeps the line whole.
  Run(Keys().press(dos::CtrlPgDn).press(dos::Down, 30).type("\r"));
  EXPECT_EQ(editor.CurrentLine, MaxDocumentLines);
  EXPECT_EQ(editor.EndLine, MaxDocumentLines + 1);
  Run(Keys().press(dos::End).type(std::string(70, 'w') + " more"));
  EXPECT_GE(harness.Beeps(), 2);
  EXPECT_EQ(Lines().back().substr(0, 11), "line 4000ww");
  EXPECT_EQ(static_cast<int>(Lines().size()), MaxDocumentLines);
  EXPECT_EQ(Lines()[0], "line 1");
}

TEST_F(EditorTest, TheStoreTakesBackDeadCopiesOverManyPasses) {
  // Otherwise a screen would be kept for each of the 200,000 keys, and nothing here looks at them.
  harness.terminal.recordScreensAtKeys = false;
  std::vector<std::string> lines;
  for (int i = 1; i <= MaxDocumentLines; ++i) lines.push_back(std::to_string(i) + std::string(70, 'q'));
  Document(lines);
  // Every pass stores its line afresh: 200,000 passes leave far more dead copies than the store holds.
  constexpr int Passes = 200000;
  // A copy takes at least 71 + 3 bytes, so the passes store some 14,800,000 bytes, about seven
  // times the store's 2,097,152.
  for (int pass = 0; pass < Passes; ++pass) {
    const int phase = pass % (2 * (MaxDocumentLines - 1));
    harness.terminal.press(phase < MaxDocumentLines - 1 ? dos::Down : dos::Up);
  }
  while (!harness.terminal.scriptEmpty()) ASSERT_FALSE(EditPass(shared, editor));
  EXPECT_EQ(Lines(), lines);
}

}  // namespace
}  // namespace sd::test
