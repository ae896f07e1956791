// Undo and redo through the edit loop: every kind of change is taken back whole by Alt-U and made again by
// Alt-R, the screen is a fresh drawing of the state after each, and undo back to the saved state leaves the
// document unchanged.
#include "editor/EditorFixture.h"
#include "editor/FreshRedraw.h"

namespace sd::test {
namespace {

class UndoTest : public EditorTest {
 protected:
  void ExpectFreshScreen() {
    const std::optional<std::string> difference = RedrawDifference(shared, editor, Shown());
    EXPECT_FALSE(difference) << *difference;
  }
  // The document with its line ends, as Save would see it.
  std::vector<std::string> State() const {
    std::vector<std::string> lines = Lines();
    for (int n = 1; n < editor.EndLine; ++n)
      lines[static_cast<std::size_t>(n - 1)] += "|" + std::to_string(static_cast<int>(LineEndOf(editor, n)));
    return lines;
  }
};

TEST_F(UndoTest, EveryChangeIsUndoneAndRedoneWhole) {
  struct Case {
    const char* what;
    Keys keys;
  } cases[] = {
      {"typing on a line", Keys().press(dos::Down).press(dos::End).type(" and more")},
      {"a line typed over", Keys().press(dos::Ins).type("XYZ")},
      {"a line inserted", Keys().press(dos::Down).press(dos::F3)},
      {"a line deleted", Keys().press(dos::Down, 2).press(dos::F4)},
      {"a line blanked", Keys().press(dos::Down).press(dos::AltL)},
      {"a word wrapped at the margin", Keys().press(dos::End).type(" " + std::string(40, 'w') + " " + std::string(30, 'v'))},
      {"a page break", Keys().press(dos::Down).type("\n")},
      {"a line centred", Keys().press(dos::AltC)},
      {"a dash line", Keys().press(dos::Down).press(dos::AltX)},
      {"a block deleted", Keys().press(dos::AltB).press(dos::Down, 2).press(dos::Del)},
      {"a block inserted", Keys().press(dos::AltB).press(dos::Down).type("\x1b").press(dos::Down, 2).press(dos::AltN)},
      {"a line split", Keys().press(dos::Right, 3).press(dos::AltK)},
      {"two lines joined", Keys().press(dos::Down).press(dos::AltJ)},
      {"a file merged", Keys().press(dos::F9).type("OTHER.TXT\r")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("OTHER.TXT", "merged one\nmerged two\n");
    Document(Numbered(6));
    const std::vector<std::string> original = State();
    Run(c.keys);
    const std::vector<std::string> changed = State();
    ASSERT_NE(changed, original);
    ASSERT_TRUE(editor.unsavedChanges);
    Run(Keys().press(dos::AltU));
    EXPECT_EQ(State(), original);
    EXPECT_FALSE(editor.unsavedChanges);
    ExpectFreshScreen();
    Run(Keys().press(dos::AltR));
    EXPECT_EQ(State(), changed);
    EXPECT_TRUE(editor.unsavedChanges);
    ExpectFreshScreen();
  }
}

TEST_F(UndoTest, ManyLevelsGoBackStepByStepAndANewChangeEndsRedo) {
  Document({"alpha", "beta", "gamma"});
  std::vector<std::vector<std::string>> states{Lines()};
  for (const Keys& keys : {Keys().press(dos::End).type("1"), Keys().press(dos::Down).press(dos::F4),
                           Keys().press(dos::F3), Keys().press(dos::End).type("2")}) {
    Run(keys);
    states.push_back(Lines());
  }
  for (std::size_t i = states.size() - 1; i > 0; --i) {
    Run(Keys().press(dos::AltU));
    EXPECT_EQ(Lines(), states[i - 1]);
    ExpectFreshScreen();
  }
  // Nothing more to undo: the document stays.
  Run(Keys().press(dos::AltU));
  EXPECT_EQ(Lines(), states[0]);
  Run(Keys().press(dos::AltR, 2));
  EXPECT_EQ(Lines(), states[2]);
  // A change now: the two steps still undone are gone.
  Run(Keys().press(dos::End).type("!"));
  const std::vector<std::string> latest = Lines();
  Run(Keys().press(dos::AltR));
  EXPECT_EQ(Lines(), latest);
  Run(Keys().press(dos::AltU));
  EXPECT_EQ(Lines(), states[2]);
}

TEST_F(UndoTest, UndoToTheSavedStateClearsChangedAndPastItSetsIt) {
  WriteFile("DOC.TXT", "kept\n");
  editor.DocumentName = "DOC.TXT";
  EnterEditor(shared, editor);
  Run(Keys().press(dos::End).type(" one"));
  Run(Keys().press(dos::F10).type("\ry"));
  ASSERT_FALSE(editor.unsavedChanges);
  Run(Keys().press(dos::End).type(" two"));
  Run(Keys().press(dos::AltU));
  EXPECT_EQ(Lines(), std::vector<std::string>{"kept one"});
  EXPECT_FALSE(editor.unsavedChanges);
  Run(Keys().press(dos::AltU));
  EXPECT_EQ(Lines(), std::vector<std::string>{"kept"});
  EXPECT_TRUE(editor.unsavedChanges);  // the file on disk holds " one"
  Run(Keys().press(dos::AltR));
  EXPECT_FALSE(editor.unsavedChanges);
}

TEST_F(UndoTest, TheHistoryKeepsNoRecordOfTheStoreAlive) {
  Document(Numbered(50));
  // Every line deleted one by one: the history holds them, the store does not.
  Run(Keys().press(dos::F4, 50));
  shared.store.CompactStore();
  const long freeAfterDeleting = shared.store.BytesFree();
  Document({});
  shared.store.CompactStore();
  EXPECT_EQ(freeAfterDeleting, shared.store.BytesFree());
}

TEST_F(UndoTest, TheHistoryIsBounded) {
  Document({"x"});
  for (std::size_t i = 0; i < MaxUndoSteps + 20; ++i) Run(Keys().press(dos::F3).press(dos::F4));
  EXPECT_EQ(editor.history.steps.size(), MaxUndoSteps);
  EXPECT_LE(editor.history.bytes, MaxUndoBytes);
}

}  // namespace
}  // namespace sd::test
