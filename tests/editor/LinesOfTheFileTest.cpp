// The document's lines as lines of the file they came from: typing that wraps in insert mode and at the margins,
// lines split and joined, pieces of a long line, tabs under the cursor, name prompts, and saves that are
// refused rather than lose anything.
#include <filesystem>
#include <string>
#include <vector>

#include "editor/EditorFixture.h"
#include "editor/LineField.h"

namespace sd::test {
namespace {

class LinesOfTheFileTest : public EditorTest {
 protected:
  void Load(const std::string& name, const std::string& content) {
    WriteFile(name, content);
    editor.DocumentName.clear();
    Document({});
    Run(Keys().press(dos::F8).type(name + "\r"));
  }
  void SaveOver() { Run(Keys().press(dos::F10).type("\ry")); }
};

TEST_F(LinesOfTheFileTest, InsertModeInANearlyFullLineTakesEveryCharacterTyped) {
  // 76 characters; "(and manager) " typed in insert mode after "ge".
  const std::string shorter = "Every change is seen by the large team of people who work on it each day!!!!";
  ASSERT_EQ(shorter.size(), 76u);
  Document({shorter, "next"});
  const std::size_t ge = shorter.find("ge") + 2;
  Run(Keys().press(dos::Right, static_cast<int>(ge)).press(dos::Ins).type(" (and manager)"));
  const std::string typed = shorter.substr(0, ge) + " (and manager)" + shorter.substr(ge);
  const std::vector<std::string> lines = Lines();
  // Wrapped at the last space within the field each time it filled: the lines hold every character in order,
  // the spaces the breaks took between them.
  ASSERT_GE(lines.size(), 3u);
  std::string joined = lines[0];
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) joined += " " + lines[i];
  EXPECT_EQ(joined, typed);
  for (const std::string& text : lines) EXPECT_LE(text.size(), 78u);
  EXPECT_EQ(lines.back(), "next");
  EXPECT_EQ(harness.Beeps(), 0);
}

TEST_F(LinesOfTheFileTest, EndAndTypingOnALineWiderThanTheMarginsGoesOnAtItsEnd) {
  const std::string line51 = "the programs that are free software inside them, although they carry other names";
  auto lines = Numbered(60);
  lines[50] = line51;
  Document(lines);
  editor.LeftMargin = 10;
  editor.RightMargin = 50;
  Run(Keys().press(dos::Down, 50).press(dos::End).type("Y"));
  EXPECT_EQ(LinesOfFile()[50], line51 + "Y");
  EXPECT_EQ(LinesOfFile()[51], "line 52");
  // The line is shown as rows of at most 40 columns, the rows after its first marked.
  EXPECT_EQ(ShownText(editor.CursorRow, 9, 1), ContinuationMark);
  EXPECT_EQ(Shown().cursor.column, 10 + static_cast<int>(LineText(shared, editor, editor.CurrentLine).size()));
}

TEST_F(LinesOfTheFileTest, AWrapThatFindsNoRoomAtLine4000KeepsTheLineAsItWas) {
  auto lines = Numbered(MaxDocumentLines);
  const std::string full = std::string(70, 'a') + " bcdefgh";  // the field's 78 columns
  lines[3999] = full;
  Document(lines);
  Run(Keys().press(dos::CtrlPgDn).press(dos::CtrlEnd).press(dos::End).type("ijk"));
  EXPECT_EQ(LineText(shared, editor, 4000), full);
  EXPECT_EQ(LineText(shared, editor, 3999), "line 3999");
  EXPECT_EQ(harness.Beeps(), 3);
}

TEST_F(LinesOfTheFileTest, AltKSplitsTheLineAtTheCursorAndAltJJoinsTheNextLine) {
  Load("CRLF.TXT", "ab cd\r\nef\r\n");
  Run(Keys().press(dos::Right, 2).press(dos::AltK));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"ab", " cd", "ef"}));
  EXPECT_EQ(editor.CurrentLine, 2);
  EXPECT_EQ(Shown().cursor.column, 2);
  SaveOver();
  EXPECT_EQ(ReadFile("CRLF.TXT"), "ab\r\n cd\r\nef\r\n");
  Run(Keys().press(dos::Up).press(dos::AltJ).press(dos::AltJ));
  EXPECT_EQ(Lines(), std::vector<std::string>{"ab cdef"});
  SaveOver();
  EXPECT_EQ(ReadFile("CRLF.TXT"), "ab cdef\r\n");
  // Two lines too long for one row become one line of the file shown as two.
  Load("LONG.TXT", std::string(60, 'x') + "\n" + std::string(60, 'y') + "\n");
  Run(Keys().press(dos::AltJ));
  EXPECT_EQ(LinesOfFile(), std::vector<std::string>{std::string(60, 'x') + std::string(60, 'y')});
  SaveOver();
  EXPECT_EQ(ReadFile("LONG.TXT"), std::string(60, 'x') + std::string(60, 'y') + "\n");
}

TEST_F(LinesOfTheFileTest, PiecesOfALongLineAreEditedAsThatLine) {
  const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi "
                            "rho sigma tau upsilon phi chi psi omega";
  Load("GREEK.TXT", words + "\nafter\n");
  ASSERT_EQ(editor.EndLine, 4);
  EXPECT_EQ(ShownText(4, 1, 1), ContinuationMark);
  EXPECT_EQ(ShownText(5, 1, 1), " ");
  // Typing on the second piece changes the file's line there; F4 on it takes it out of the line.
  const std::size_t second = LineText(shared, editor, 1).size();
  Run(Keys().press(dos::Down).type("OMI"));
  std::string changed = words;
  changed.replace(second, 3, "OMI");
  SaveOver();
  EXPECT_EQ(ReadFile("GREEK.TXT"), changed + "\nafter\n");
  Run(Keys().press(dos::F4));
  SaveOver();
  EXPECT_EQ(ReadFile("GREEK.TXT"), changed.substr(0, second) + "\nafter\n");
  // F3 inside a line held as pieces opens a line of its own.
  Load("TWO.TXT", std::string(100, 'x') + "\n");
  Run(Keys().press(dos::Down).press(dos::F3).type("new"));
  SaveOver();
  EXPECT_EQ(ReadFile("TWO.TXT"), std::string(78, 'x') + "\nnew\n" + std::string(22, 'x') + "\n");
}

TEST_F(LinesOfTheFileTest, TheCursorMovesOverATabAsOverSpacesAndTheTabStays) {
  Load("MAKEFILE", "all:\n\tcc -o x x.c\n");
  // Right on a tab goes column by column; typing in insert mode at its start keeps it a tab.
  Run(Keys().press(dos::Down).press(dos::Right, 3));
  EXPECT_EQ(Shown().cursor.column, 5);
  Run(Keys().press(dos::Ins).type("@"));
  EXPECT_EQ(LineText(shared, editor, 2), "@\tcc -o x x.c");
  EXPECT_EQ(ShownText(4, 2, 12), "@       cc -");
  SaveOver();
  EXPECT_EQ(ReadFile("MAKEFILE"), "all:\n@\tcc -o x x.c\n");
  // Overtyping inside it makes it the spaces it showed.
  Run(Keys().press(dos::Right, 3).type("#"));
  EXPECT_EQ(LineText(shared, editor, 2), "@  #    cc -o x x.c");
}

TEST_F(LinesOfTheFileTest, FindShowsTheMatchWhereTheRowShowsItBehindTabsAndWideCharacters) {
  Document({"first", "\tx \xE6\x97\xA5\xE6\x9C\xAC zebra", "last"});
  Run(Keys().press(dos::F2).type("zebra\r"));
  // A tab to column 8, "x ", two characters of two columns and a space: the match at column 2 + 15.
  const ColourScheme& c = shared.settings.colours;
  EXPECT_EQ(ShownText(3, 17, 5), "zebra");
  EXPECT_EQ(Shown().attribute(3, 17), MakeAttribute(c.MenuBg, c.MenuFg));
  EXPECT_EQ(Shown().attribute(3, 16), MakeAttribute(c.MenuFg, c.MenuBg));
}

TEST_F(LinesOfTheFileTest, ANamePromptsFirstCharacterReplacesTheNameAndAltLEmptiesIt) {
  std::filesystem::create_directories("ed-files");
  Document({"text"});
  editor.DocumentName = "ed-files/dash-copyright";
  Run(Keys().press(dos::F10).type("new.txt\r"));
  EXPECT_EQ(editor.DocumentName, "new.txt");
  EXPECT_EQ(ReadFile("new.txt"), "text\n");
  // A movement key first: the name is edited.
  Run(Keys().press(dos::F10).press(dos::Right).type("x\r"));
  EXPECT_EQ(editor.DocumentName, "nxw.txt");
  // Alt-L empties the field; what is typed then is the whole name.
  Run(Keys().press(dos::F10).press(dos::Right).press(ClearFieldKey).type("other.txt\r"));
  EXPECT_EQ(editor.DocumentName, "other.txt");
  EXPECT_EQ(ReadFile("other.txt"), "text\n");
}

TEST_F(LinesOfTheFileTest, AFileLoadedOnlyInPartIsNeverSavedOverButMayBeSavedElsewhere) {
  WriteFile("PART.TXT", "one\ntwo\n");
  Document({});
  editor.leftOut.wholeFile = false;  // as after Esc or the size limit stopped the load
  Run(Keys().press(dos::F8).type("PART.TXT\r"));
  editor.leftOut.wholeFile = false;
  Run(Keys().type("ONE").press(dos::F10).type("\r").type(" ").press(ClearFieldKey).type("COPY.TXT\r"));
  EXPECT_EQ(ReadFile("PART.TXT"), "one\ntwo\n");
  EXPECT_EQ(ReadFile("COPY.TXT"), "ONE\ntwo\n");
  EXPECT_EQ(editor.DocumentName, "COPY.TXT");
}

TEST_F(LinesOfTheFileTest, SavingAsABookFileIsRefusedWithAnotherNameOffered) {
  WriteFile("BOOK43", "03:16 For God so loved the world\r\n");
  Document({"notes"});
  Run(Keys().press(dos::F10).type("BOOK43\r").type(" ").type("\r"));
  EXPECT_EQ(ReadFile("BOOK43"), "03:16 For God so loved the world\r\n");
  EXPECT_EQ(ReadFile("BOOK43.TXT"), "notes\n");
  EXPECT_EQ(editor.DocumentName, "BOOK43.TXT");
}

}  // namespace
}  // namespace sd::test
