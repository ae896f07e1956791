// The user's words are never lost or mixed up: a name longer than its field is edited whole, an insertion
// that does not fit changes nothing, the line after the end is saved once it holds text, and every key of
// the editor leaves the screen as a fresh drawing of the state would show it.
#include <filesystem>

#include "editor/EditorFixture.h"
#include "editor/FreshRedraw.h"

namespace sd::test {
namespace {

namespace fs = std::filesystem;

// 75 characters: longer than every name field of row 1.
const std::string LongName = "dir_with_a_longish_name_0123456789_and_some_more_letters/LONG_NAME_ABCDEFG.TXT";

class UsersWordsTest : public EditorTest {
 protected:
  // End, then Backspace over the whole name: the field is empty, hidden characters included.
  static Keys EraseFromTheEnd(const std::string& name) {
    Keys keys;
    keys.press(dos::End);
    for (std::size_t i = 0; i < name.size(); ++i) keys.type("\b");
    return keys;
  }
};

TEST_F(UsersWordsTest, ALongNameIsEditedWholeInEveryNameField) {
  fs::create_directories(fs::path(LongName).parent_path());
  WriteFile(LongName, "long\r\n");
  WriteFile("LF.TXT", "loaded\r\n");
  WriteFile("A.TXT", "");
  struct Case {
    const char* what;
    Keys keys;
    std::string documentName, directoryMask;
    std::vector<std::string> lines;
  } cases[] = {
      {"F10 saves under exactly the name typed", Keys().press(dos::F10), "NEW.TXT", "*.*", {"kept"}},
      {"F8 loads exactly the name typed", Keys().press(dos::F8), "LF.TXT", "*.*", {"loaded"}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document({"kept"});
    editor.DocumentName = LongName;
    Keys keys = c.keys;
    keys.then(EraseFromTheEnd(LongName)).type(c.documentName + "\r");
    Run(keys);
    EXPECT_EQ(editor.DocumentName, c.documentName);
    EXPECT_EQ(Lines(), c.lines);
  }
  EXPECT_EQ(ReadFile("NEW.TXT"), "kept\n");
  EXPECT_FALSE(fs::exists("NEW.TXTLONG_NAME_ABCDEFG.TXT"));
  // The browser's pattern: what is typed is the whole pattern.
  Document({"kept"});
  editor.BrowserPath = fs::path(LongName).parent_path().string() + "/";
  Run(Keys().press(dos::AltD).then(EraseFromTheEnd(editor.BrowserPath + "*.*")).type("*.TXT\r\x1b"));
  EXPECT_EQ(editor.DirectoryMask, "*.TXT");
  EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.back(), 1, 1, 10), std::string(10, ' '));
  bool listedHere = false;
  for (const Screen& screen : harness.terminal.screensAtKeys)
    listedHere = listedHere || ScreenHarness::TextOf(screen, 4, 34, 5) == "A.TXT";
  EXPECT_TRUE(listedHere);
}

TEST_F(UsersWordsTest, AnInsertionThatDoesNotFitChangesNothingAndNothingChangesOrder) {
  const std::string full = std::string(70, 'a') + " bcdefgh";  // 78 characters: the field is full
  const std::string wide = "word " + std::string(30, 'w') + " abc" + "defghij" + std::string(31, 'z');  // 78
  struct Case {
    const char* what;
    int lines;
    int leftMargin, rightMargin;
    std::string first;
    std::vector<std::string> firstLines;  // the document's first lines of the file afterwards
    int beeps;
  } cases[] = {
      {"a full line of a 4000-line document", MaxDocumentLines, 2, 80, full, {full, "line 2"}, 3},
      // End goes behind the whole line, held as pieces that fit the field, and typing goes on there.
      {"margins 2 and 40 over a long line", 10, 2, 40, wide, {wide + "QRS", "line 2"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto lines = Numbered(c.lines);
    lines[0] = c.first;
    Document(lines);
    editor.LeftMargin = c.leftMargin;
    editor.RightMargin = c.rightMargin;
    const int beepsBefore = harness.Beeps();
    Run(Keys().press(dos::End).type("QRS"));
    EXPECT_EQ(harness.Beeps() - beepsBefore, c.beeps);
    std::vector<std::string> after = LinesOfFile();
    after.resize(c.firstLines.size());
    EXPECT_EQ(after, c.firstLines);
  }
}

TEST_F(UsersWordsTest, TextOnTheLineAfterTheEndIsPartOfTheDocument) {
  WriteFile("FIVE.TXT", "1\r\n2\r\n3\r\n4\r\n5\r\n");
  Document({});
  Run(Keys().press(dos::F8).type("FIVE.TXT\r").press(dos::CtrlEnd).type("tail text").press(dos::Up)
          .press(dos::F10).type("\ry"));
  EXPECT_EQ(ReadFile("FIVE.TXT"), "1\r\n2\r\n3\r\n4\r\n5\r\ntail text\r\n");
  // F2 finds it, a block takes it.
  Run(Keys().press(dos::CtrlPgUp).press(dos::F2).press(dos::Del, 20).type("tail\r"));
  EXPECT_EQ(editor.CurrentLine, 7);
  // F4 on the line after the end removes no line and adds none.
  editor.DocumentName.clear();
  Document({"a", "b"});
  Run(Keys().press(dos::CtrlEnd).press(dos::F4));
  EXPECT_EQ(editor.EndLine, 3);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a", "b"}));
  // Text typed there and wrapped goes along into the document.
  Document({"a"});
  Run(Keys().press(dos::CtrlEnd).type(std::string(70, 'x') + " wrapped word"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"a", std::string(70, 'x') + " wrapped", "word"}));
}

TEST_F(UsersWordsTest, AFileChosenInPlaceOfAOneLineDocumentLeavesNothingOfItBehind) {
  WriteFile("A.TXT", "");
  Document({"old text"});
  Run(Keys().press(dos::CtrlF1).type("\r"));
  EXPECT_EQ(editor.DocumentName.substr(editor.DocumentName.size() - 5), "A.TXT");
  EXPECT_EQ(LineText(shared, editor, 1), "");
  EXPECT_EQ(ShownText(3, 2, 8), std::string(8, ' '));
}

// Every key of a script, checked against a fresh drawing whenever the line field waits.
class ScreenAfterEveryKeyTest : public EditorTest {
 protected:
  void RunChecked(const Keys& keys) {
    harness.terminal.beforeWaitingRead = [this] {
      if (!editor.field.live.active) return;
      if (const auto difference = RedrawDifference(shared, editor, TheScreen())) {
        ADD_FAILURE() << *difference;
        harness.terminal.beforeWaitingRead = nullptr;  // one report is enough
      }
    };
    Run(keys);
    harness.terminal.beforeWaitingRead = nullptr;
  }
};

TEST_F(ScreenAfterEveryKeyTest, TheReproductionsLeaveNoWrongCell) {
  std::vector<std::string> long78;
  for (int i = 0; i < 60; ++i) long78.push_back(std::string(40, static_cast<char>('a' + i % 26)) + " abc" + std::string(34, 'd'));
  {
    SCOPED_TRACE("marking 30 lines from row 10, then Esc");
    Document(long78);
    RunChecked(Keys().press(dos::Down, 7).press(dos::AltB).press(dos::Down, 29).type("\x1b"));
  }
  {
    SCOPED_TRACE("margins 2 and 40 over lines of 78 characters, End and a typed Q");
    Document(long78);
    editor.LeftMargin = 2;
    editor.RightMargin = 40;
    RunChecked(Keys().press(dos::End).type("Q"));
  }
  {
    SCOPED_TRACE("loading a 75-character name");
    fs::create_directories(fs::path(LongName).parent_path());
    WriteFile(LongName, "x\r\n");
    Document({});
    RunChecked(Keys().press(dos::F8).type(LongName + "\r"));
    EXPECT_EQ(ShownText(1, 62, 8), "Row    1");
    EXPECT_EQ(ShownText(1, 1, 3), "...");  // the name's end shows, where the file's own name stands
    EXPECT_EQ(ShownText(1, 40, 22), "LONG_NAME_ABCDEFG.TXT ");
  }
  {
    SCOPED_TRACE("the merge prompt over a long name");
    Document({"x"});
    editor.DocumentName = "EXAMPLE-DOCUMENT.TXT";
    RunChecked(Keys().press(dos::F9).type("\x1b"));
  }
  {
    SCOPED_TRACE("a found text runs to the screen's edge");
    Document({"x", std::string(60, 'y') + "needle"});
    RunChecked(Keys().press(dos::F2).type(std::string(70, 'n') + "\r").press(dos::F2).press(dos::Del, 80)
                   .type("needle\r").press(dos::Down));
  }
}

}  // namespace
}  // namespace sd::test
