// Every way that gives up the document asks first when it has unsaved changes: Y goes on, any other key goes
// back to editing with the document and the files as they were; a document without changes goes at once.
#include "editor/EditorFixture.h"

namespace sd::test {
namespace {

constexpr std::string_view ChangesQuestion = "UNSAVED CHANGES WILL BE LOST!";

class UnsavedChangesTest : public EditorTest {
 protected:
  // A one-line document loaded from DOC.TXT, so that the browser too replaces it rather than adding to it.
  void LoadedDocument() {
    WriteFile("DOC.TXT", "kept\r\n");
    WriteFile("OTHER.TXT", "other\r\n");
    editor.DocumentName = "DOC.TXT";
    EnterEditor(shared, editor);
    ASSERT_EQ(Lines(), std::vector<std::string>{"kept"});
    harness.terminal.screensAtKeys.clear();
  }
  bool Asked() const {
    for (const Screen& screen : harness.terminal.screensAtKeys)
      for (int row : {9, 10})
        if (ScreenHarness::TextOf(screen, row, 24, static_cast<int>(ChangesQuestion.size())) == ChangesQuestion)
          return true;
    return false;
  }
};

TEST_F(UnsavedChangesTest, EveryWayOutAsksOnlyForAChangedDocument) {
  struct Case {
    const char* what;
    Keys way;
    bool ownQuestion;  // Esc asks its exit question anyway
    std::optional<Place> leavesTo;
    std::vector<std::string> linesAfter;  // when the way stays in the editor
  } cases[] = {
      {"Esc and Y", Keys().type("\x1b"), true, Place::Reinitialise, {}},
      {"Alt-F1", Keys().press(dos::AltF1), false, Place::Reinitialise, {}},
      {"Alt-F2", Keys().press(dos::AltF2), false, Place::Startup, {}},
      {"Alt-F4", Keys().press(dos::AltF4), false, Place::Editor, {}},
      {"Alt-F5", Keys().press(dos::AltF5), false, Place::Editor, {}},
      {"F7", Keys().press(dos::F7), false, std::nullopt, {""}},
      {"F8", Keys().press(dos::F8).press(dos::Del, 7).type("OTHER.TXT\r"), false, std::nullopt, {"other"}},
      {"a file chosen in the browser", Keys().press(dos::CtrlF1).press(dos::Down).type("\r"), false, std::nullopt,
       {"other"}},
  };
  for (const Case& c : cases) {
    for (const bool changed : {false, true}) {
      for (const char* answer : {"n", "y"}) {
        SCOPED_TRACE(std::string(c.what) + (changed ? ", changed, answered " + std::string(answer) : ", unchanged"));
        if (!changed && !c.ownQuestion && std::string(answer) == "n") continue;  // no question to answer
        LoadedDocument();
        if (changed) Run(Keys().type("x"));
        Keys keys = c.way;
        if (changed || c.ownQuestion) keys.type(answer);
        const auto left = Run(keys);
        EXPECT_EQ(Asked(), changed);
        EXPECT_EQ(ReadFile("DOC.TXT"), "kept\r\n");
        if (changed && std::string(answer) == "n") {
          EXPECT_FALSE(left);
          EXPECT_EQ(Lines(), std::vector<std::string>{"xept"});
          EXPECT_EQ(editor.DocumentName, "DOC.TXT");
          EXPECT_TRUE(editor.unsavedChanges);
          continue;
        }
        if (c.ownQuestion && std::string(answer) == "n") {
          EXPECT_FALSE(left);
          continue;
        }
        if (c.leavesTo) {
          ASSERT_TRUE(left);
          EXPECT_EQ(left->place, *c.leavesTo);
          WaitKey();  // the closing key the editor, once left, did not read
        } else {
          EXPECT_FALSE(left);
          EXPECT_EQ(Lines(), c.linesAfter);
          EXPECT_FALSE(editor.unsavedChanges);
        }
      }
    }
  }
}

TEST_F(UnsavedChangesTest, WhatCountsAsAChange) {
  struct Case {
    const char* what;
    Keys keys;
    bool changed;
  } cases[] = {
      {"moving, paging and Enter at the end", Keys().press(dos::Down).type("\r\r").press(dos::CtrlPgUp), false},
      {"typing the same character over itself", Keys().type("k"), false},
      {"a line typed", Keys().type("x"), true},
      {"a line inserted", Keys().press(dos::F3), true},
      {"a line deleted", Keys().press(dos::F4), true},
      {"a block marked and kept", Keys().press(dos::AltB).type("\x1b"), false},
      {"a block deleted", Keys().press(dos::AltB).press(dos::Del), true},
      {"a block inserted", Keys().press(dos::AltB).type("\x1b").press(dos::AltN), true},
      {"a file merged", Keys().press(dos::F9).type("OTHER.TXT\r"), true},
      {"typed, then saved", Keys().type("x").press(dos::F10).type("\ry"), false},
      {"typed, then cleared", Keys().type("x").press(dos::F7).type("y"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadedDocument();
    Run(c.keys);
    EXPECT_EQ(editor.unsavedChanges, c.changed);
  }
}

// A block put in behind the document's end moves no line: the document still counts as changed.
TEST_F(UnsavedChangesTest, ABlockInsertedBehindTheEndIsAChange) {
  Document({"one", "two"});
  Run(Keys().press(dos::AltB).type("\x1b"));
  Run(Keys().press(dos::Down).type("\r"));  // Enter on the last line: the line after the end
  ASSERT_EQ(editor.CurrentLine, 3);
  ASSERT_FALSE(editor.unsavedChanges);
  Run(Keys().press(dos::AltN));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two", "one", ""}));
  EXPECT_TRUE(editor.unsavedChanges);
}

// A line longer than the field, held as pieces when End reaches it, is still the same bytes: no change.
TEST_F(UnsavedChangesTest, ALongLineLaidIntoPiecesIsNoChange) {
  const std::string longLine = std::string(60, 'a') + " " + std::string(60, 'b');
  Document({longLine, "after"});
  Run(Keys().press(dos::End));
  ASSERT_GT(Lines().size(), 2u);  // it was laid into pieces
  EXPECT_EQ(LinesOfFile(), (std::vector<std::string>{longLine, "after"}));
  EXPECT_FALSE(editor.unsavedChanges);
}

}  // namespace
}  // namespace sd::test
