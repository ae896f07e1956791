// The block commands on the in-memory terminal: marking with Down and Up in reverse colours and scrolling,
// Esc keeping the block, Del cutting it, Alt-N inserting it (repeatedly, as a snapshot, within the 4000-line
// document), the 1000-line block, and printing with page breaks as form feeds and a failing printer.
#include "editor/EditorFixture.h"
#include "harness/ScopedEnvironment.h"

namespace sd::test {
namespace {

class BlocksTest : public EditorTest {
 protected:
  std::vector<std::string> Block() const {
    std::vector<std::string> lines;
    for (int k = 1; k <= editor.BlockCount; ++k) lines.push_back(shared.store.FetchString(editor.BlockTable[k]));
    return lines;
  }
  // The screen recorded when the n-th key from the end of the run was read (1: the closing Home).
  const Screen& ShownAtKeyFromEnd(std::size_t n) const {
    const auto& screens = harness.terminal.screensAtKeys;
    return screens.at(screens.size() - n);
  }
  bool NormalRow(int row) const {
    const ColourScheme& c = shared.settings.colours;
    return harness.Coloured(row, editor.LeftMargin, 6, c.MenuFg, c.MenuBg);
  }
  bool ReversedAt(const Screen& screen, int row) const {
    const ColourScheme& c = shared.settings.colours;
    const std::uint8_t attr = screen.attribute(row, editor.LeftMargin);
    return AttributeForeground(attr) == c.MenuBg % 16 && AttributeBackground(attr) == c.MenuFg % 8;
  }
};

TEST_F(BlocksTest, EscKeepsTheDocumentAndTheBlock) {
  Document({"alpha", "beta", "gamma", "delta"});
  Run(Keys().press(dos::Down).press(dos::AltB).press(dos::Up).press(dos::Down).type("x").type("\x1b"));
  // Up on the block's first line and a typed character change nothing; Esc ends the marking.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"alpha", "beta", "gamma", "delta"}));
  EXPECT_EQ(Block(), (std::vector<std::string>{"beta", "gamma"}));
  EXPECT_EQ(editor.CurrentLine, 3);
  EXPECT_EQ(editor.CursorRow, 5);
  EXPECT_EQ(harness.Beeps(), 0);
  // While marking: the prompt on row 1, both lines reversed.
  const Screen& marking = ShownAtKeyFromEnd(2);
  const std::string prompt = "BLOCK - Press \x19 to copy.  Del key to delete or ESC to copy and quit block.";
  EXPECT_EQ(ScreenHarness::TextOf(marking, 1, 1, static_cast<int>(prompt.size())), prompt);
  EXPECT_TRUE(ReversedAt(marking, 4));
  EXPECT_TRUE(ReversedAt(marking, 5));
  // Afterwards: the prompt gone, every row in its normal colours again.
  EXPECT_EQ(ShownText(1, 1, 30), std::string(30, ' '));
  for (int row = 3; row <= 6; ++row) EXPECT_TRUE(NormalRow(row)) << row;
  EXPECT_EQ(ShownText(5, 2, 5), "gamma");
}

TEST_F(BlocksTest, AltBDownDownDelCutsThreeLines) {
  Document(Numbered(10));
  Run(Keys().press(dos::Down, 2).press(dos::AltB).press(dos::Down, 2).press(dos::Del));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"line 1", "line 2", "line 6", "line 7", "line 8", "line 9", "line 10"}));
  EXPECT_EQ(editor.EndLine, 8);
  EXPECT_EQ(editor.CurrentLine, 3);
  EXPECT_EQ(editor.CursorRow, 5);
  EXPECT_EQ(ShownText(5, 2, 7), "line 6 ");
  EXPECT_EQ(ShownText(10, 2, 7), "       ");  // the rows below the shortened document are blank
  EXPECT_EQ(ShownText(1, 1, 30), std::string(30, ' '));
  // The cut lines stay in the block: Alt-N puts them back.
  EXPECT_EQ(Block(), (std::vector<std::string>{"line 3", "line 4", "line 5"}));
  Run(Keys().press(dos::AltN));
  EXPECT_EQ(Lines(), Numbered(10));
}

TEST_F(BlocksTest, CuttingDownToTheLineAfterTheEndKeepsTheDocumentBeforeIt) {
  Document({"one", "two", "three"});
  // Line 3, then line 4 (the line after the end); a further Down ends the marking, Del then is the field's.
  Run(Keys().press(dos::Down, 2).press(dos::AltB).press(dos::Down).press(dos::Del));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(editor.CurrentLine, 3);
  EXPECT_EQ(Block(), (std::vector<std::string>{"three", ""}));
}

TEST_F(BlocksTest, AltNInsertsTheBlockAsOftenAsWanted) {
  Document({"a", "b", "c", "d"});
  Run(Keys().press(dos::AltB).press(dos::Down).type("\x1b").press(dos::Down).press(dos::AltN, 2));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b", "a", "b", "a", "b", "c", "d"}));
  EXPECT_EQ(editor.EndLine, 9);
  // The current line is the inserted block's first line, on the same row; the rows below show the rest.
  EXPECT_EQ(editor.CurrentLine, 3);
  EXPECT_EQ(editor.CursorRow, 5);
  for (int row = 3; row <= 10; ++row) EXPECT_EQ(ShownText(row, 2, 1), Lines()[static_cast<std::size_t>(row - 3)]);
}

TEST_F(BlocksTest, TheBlockIsASnapshotOfTheMarkedLines) {
  Document({"kept", "other"});
  // Mark "kept", then overwrite it in the document and insert the block on line 2.
  Run(Keys().press(dos::AltB).type("\x1b").press(dos::End).type(" changed").press(dos::Down).press(dos::AltN));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"kept changed", "kept", "other"}));
  // Editing the inserted copy leaves the block as it was.
  Run(Keys().press(dos::End).type("!").press(dos::Down).press(dos::AltN));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"kept changed", "kept!", "kept", "other"}));
  EXPECT_EQ(Block(), (std::vector<std::string>{"kept"}));
}

TEST_F(BlocksTest, AltNAfterClearDocumentInsertsEmptyLines) {
  Document({"a", "b", "c"});
  Run(Keys().press(dos::AltB).press(dos::Down).type("\x1b").press(dos::F7).type("new").press(dos::AltN));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"", "", "new"}));
}

TEST_F(BlocksTest, MarkingPastTheBottomScrolls) {
  Document(Numbered(40));
  // Line 8 on row 10; 30 lines marked scroll the text 8 lines.
  Run(Keys().press(dos::Down, 7).press(dos::AltB).press(dos::Down, 29).type("\x1b"));
  EXPECT_EQ(editor.BlockCount, 30);
  EXPECT_EQ(editor.CurrentLine, 37);
  EXPECT_EQ(editor.CursorRow, 25);
  const Screen& marking = ShownAtKeyFromEnd(2);
  for (int row = 3; row <= 25; ++row) {
    SCOPED_TRACE(row);
    const std::string line = "line " + std::to_string(row + 12);
    EXPECT_EQ(ScreenHarness::TextOf(marking, row, 2, static_cast<int>(line.size())), line);
    EXPECT_TRUE(ReversedAt(marking, row));
    EXPECT_EQ(ShownText(row, 2, static_cast<int>(line.size())), line);
    EXPECT_TRUE(NormalRow(row));
  }
  EXPECT_EQ(Block().front(), "line 8");
  EXPECT_EQ(Block().back(), "line 37");
}

TEST_F(BlocksTest, UpShrinksTheBlockAndScrollsBackAtTheTop) {
  Document(Numbered(40));
  Run(Keys().press(dos::Down, 24).press(dos::AltB).press(dos::Down, 3).press(dos::Up, 2).type("\x1b"));
  EXPECT_EQ(Block(), (std::vector<std::string>{"line 25", "line 26"}));
  EXPECT_EQ(editor.CurrentLine, 26);
  EXPECT_EQ(ShownText(25, 2, 7), "line 28");
  EXPECT_TRUE(NormalRow(25));
  EXPECT_TRUE(NormalRow(24));
}

TEST_F(BlocksTest, UpAboveRow3ScrollsTheTextBack) {
  Document(Numbered(40));
  // 30 lines marked from line 8 on row 10, then 23 lines given back: the last one leaves row 3.
  Run(Keys().press(dos::Down, 7).press(dos::AltB).press(dos::Down, 29).press(dos::Up, 23).type("\x1b"));
  EXPECT_EQ(editor.BlockCount, 7);
  EXPECT_EQ(editor.CurrentLine, 14);
  EXPECT_EQ(editor.CursorRow, 3);
  const Screen& marking = ShownAtKeyFromEnd(2);
  EXPECT_EQ(ScreenHarness::TextOf(marking, 3, 2, 7), "line 14");
  EXPECT_TRUE(ReversedAt(marking, 3));
  EXPECT_EQ(ScreenHarness::TextOf(marking, 4, 2, 7), "line 15");
  EXPECT_FALSE(ReversedAt(marking, 4));
  EXPECT_EQ(ShownText(25, 2, 7), "line 36");
  EXPECT_TRUE(NormalRow(3));
}

TEST_F(BlocksTest, ABlockHoldsAtMost1000Lines) {
  Document(Numbered(1200));
  // The 1000th Down ends the marking on the block's 1000th line; the script would run dry otherwise.
  Run(Keys().press(dos::AltB).press(dos::Down, 1000));
  EXPECT_EQ(editor.BlockCount, 1000);
  EXPECT_EQ(editor.CurrentLine, 1000);
  EXPECT_EQ(Block().back(), "line 1000");
  EXPECT_EQ(ShownText(25, 2, 9), "line 1000");
  EXPECT_TRUE(NormalRow(25));
  Run(Keys().press(dos::Down).press(dos::AltN));
  EXPECT_EQ(editor.EndLine, 2201);
  EXPECT_EQ(LineText(shared, editor, 1001), "line 1");
  EXPECT_EQ(LineText(shared, editor, 2001), "line 1001");
}

TEST_F(BlocksTest, InsertingNeverPassesLine4000) {
  struct Case {
    const char* what;
    int documentLines;
    bool onLineAfterEnd;
    bool inserted;
  } cases[] = {
      {"3998 lines and a 2-line block make 4000", 3998, false, true},
      {"3998 lines, inserted on the line after the end", 3998, true, true},
      {"3999 lines and a 2-line block would make 4001", 3999, false, false},
      {"3999 lines, on the line after the end", 3999, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editor = EditorState{};
    Document(Numbered(c.documentLines));
    Run(Keys().press(dos::AltB).press(dos::Down).type("\x1b"));
    if (c.onLineAfterEnd) Run(Keys().press(dos::CtrlPgDn).press(dos::CtrlEnd));
    const int at = editor.CurrentLine;
    const int beeps = harness.Beeps();
    Run(Keys().press(dos::AltN));
    EXPECT_EQ(harness.Beeps() - beeps, c.inserted ? 0 : 1);
    EXPECT_EQ(editor.EndLine, c.inserted ? 4001 : c.documentLines + 1);
    EXPECT_EQ(LineText(shared, editor, at), c.inserted ? "line 1" : (c.onLineAfterEnd ? "" : "line 2"));
    // The old last line moved down by two, or stayed; nothing went past line 4000.
    const std::string lastLine = "line " + std::to_string(c.documentLines);
    EXPECT_EQ(LineText(shared, editor, c.inserted && !c.onLineAfterEnd ? 4000 : c.documentLines), lastLine);
    if (!c.inserted) {
      EXPECT_EQ(LineText(shared, editor, 4000), "");
    }
  }
}

class PrintBlockTest : public BlocksTest {
 protected:
  std::string printout = (harness.directory.path() / "printout.prn").string();
  ScopedEnvironment printer{"SCROLLDESK_PRN_LPT1", printout};
};

TEST_F(PrintBlockTest, PageBreakLinesPrintAsFormFeeds) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;  // "PB" stands for the page-break line
    std::string printed;
  } cases[] = {
      {"plain lines behind one space", {"first", "second"}, " first\r\n second\r\n\f"},
      {"the line after a page break follows its form feed", {"first", "PB", "after", "last"},
       " first\r\n\f after\r\n last\r\n\f"},
      {"a page break as the last line", {"a", "PB"}, " a\r\n\f\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(printout);
    editor = EditorState{};
    Document(c.lines);
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      if (c.lines[i] == "PB") StoreLine(shared, editor, static_cast<int>(i) + 1, editor.PageBreakText);
    Run(Keys().press(dos::AltB).press(dos::Down, static_cast<int>(c.lines.size()) - 1).press(dos::AltP));
    EXPECT_EQ(ReadFile(printout), c.printed);
    EXPECT_EQ(editor.CurrentLine, static_cast<int>(c.lines.size()));
    EXPECT_EQ(ShownText(1, 1, 30), std::string(30, ' '));
    EXPECT_TRUE(NormalRow(3));
  }
}

TEST_F(PrintBlockTest, AltPInTheLoopPrintsTheKeptBlockWithTheMargin) {
  Document({"kept", "more"});
  const std::string pageBreak = editor.PageBreakText;
  Run(Keys().press(dos::AltB).type("\x1b").press(dos::AltM).type("4\r80\r").press(dos::AltP));
  EXPECT_EQ(ReadFile(printout), "   kept\r\n\f");
  // A second page-break line right after the first is printed as text.
  StoreLine(shared, editor, 1, pageBreak);
  StoreLine(shared, editor, 2, pageBreak);
  editor.CurrentLine = 1;
  Run(Keys().press(dos::AltM).type("2\r80\r").press(dos::AltB).press(dos::Down).type("\x1b").press(dos::AltP));
  EXPECT_EQ(ReadFile(printout), "   kept\r\n\f\f " + pageBreak + "\r\n\f");
}

TEST_F(PrintBlockTest, APrinterThatFailsKeepsTheDocument) {
  struct Case {
    const char* what;
    std::string target;
    int row, column;
    std::string window;
  } cases[] = {
      {"not ready", (harness.directory.path() / "no-such-dir" / "x.prn").string(), 9, 21,
       "Printer Not Ready.  Press Esc key."},
      {"failing while printing", "|cat >/dev/null; exit 3", 9, 17, "  Error #  57: device input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedEnvironment target("SCROLLDESK_PRN_LPT1", c.target);
    editor = EditorState{};
    Document({"one", "two", "three"});
    // The window waits for a key (x); marking ends and editing goes on.
    Run(Keys().press(dos::AltB).press(dos::Down).press(dos::AltP).type("x"));
    EXPECT_EQ(ScreenHarness::TextOf(ShownAtKeyFromEnd(2), c.row, c.column, static_cast<int>(c.window.size())),
              c.window);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(Block(), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(editor.CurrentLine, 2);
    EXPECT_EQ(ShownText(9, 17, 15), std::string(15, ' '));
    EXPECT_TRUE(NormalRow(3));
    EXPECT_TRUE(NormalRow(4));
  }
}

}  // namespace
}  // namespace sd::test
