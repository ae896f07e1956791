// A paste through the edit loop: its text goes in at the cursor, each line break opening a line, in either
// mode, as one undo step; the fields of names and patterns take its first line as typed.
#include <algorithm>
#include <chrono>

#include "editor/EditorFixture.h"
#include "editor/FreshRedraw.h"

namespace sd::test {
namespace {

class PasteTest : public EditorTest {};

TEST_F(PasteTest, APasteGoesInAtTheCursorAndOpensALineForEachLineBreak) {
  struct Case {
    const char* what;
    Keys before;
    std::string pasted;
    std::vector<std::string> lines;
  } cases[] = {
      {"one line, overtype", Keys().press(dos::Right, 3), "XY", {"abcXYdef", "second", "third"}},
      {"one line, insert", Keys().press(dos::Ins).press(dos::Right, 3), "XY", {"abcXYdef", "second", "third"}},
      {"LF line ends", Keys().press(dos::Right, 3), "1\n2\n3", {"abc1", "2", "3def", "second", "third"}},
      {"CR line ends", Keys().press(dos::Right, 3), "1\r2\r", {"abc1", "2", "def", "second", "third"}},
      {"CR LF line ends", Keys().press(dos::Right, 3), "1\r\n2", {"abc1", "2def", "second", "third"}},
      {"keys and commands inside are text", Keys(), "\x1b[A\x1bq", {"[Aqabcdef", "second", "third"}},
      {"at the end of the line", Keys().press(dos::End), "!\nnew", {"abcdef!", "new", "second", "third"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document({"abcdef", "second", "third"});
    Run(Keys().then(c.before).press(PasteKey(c.pasted)));
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_TRUE(editor.unsavedChanges);
    const std::optional<std::string> difference = RedrawDifference(shared, editor, Shown());
    EXPECT_FALSE(difference) << *difference;
    // One undo step takes it all back.
    Run(Keys().press(dos::AltU));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abcdef", "second", "third"}));
  }
}

TEST_F(PasteTest, TheCursorStandsBehindThePastedText) {
  Document({"abcdef"});
  Run(Keys().press(dos::Right, 2).press(PasteKey("x\nyz")).type("!"));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"abx", "yz!def"}));  // typed over the "c", in overtype
}

TEST_F(PasteTest, ALongLineIsKeptWholeAsPieces) {
  Document({""});
  const std::string longLine(600, 'q');
  Run(Keys().press(PasteKey(longLine + "\nend")));
  EXPECT_EQ(LinesOfFile(), (std::vector<std::string>{longLine, "end"}));
}

TEST_F(PasteTest, ThousandsOfLinesGoInAndAPasteTheDocumentCannotHoldIsRefusedWhole) {
  Document({""});
  std::string pasted;
  for (int i = 0; i < 3000; ++i) pasted += "pasted line " + std::to_string(i) + "\n";
  Run(Keys().press(PasteKey(pasted)));
  EXPECT_EQ(editor.EndLine, 3002);
  EXPECT_EQ(LineText(shared, editor, 3000), "pasted line 2999");
  // More than the document can hold: nothing goes in, and a window says so; then the screen is as it was.
  harness.terminal.recordPresents = true;
  Run(Keys().press(PasteKey(pasted)));
  EXPECT_EQ(editor.EndLine, 3002);
  const std::string refusal = "The paste of 3001 lines does not fit in the document: nothing pasted";
  EXPECT_TRUE(std::any_of(harness.terminal.presentedScreens.begin(), harness.terminal.presentedScreens.end(),
                          [&](const Screen& screen) {
                            return ScreenHarness::TextOf(screen, 9, 8, static_cast<int>(refusal.size())) == refusal;
                          }));
  const std::optional<std::string> difference = RedrawDifference(shared, editor, Shown());
  EXPECT_FALSE(difference) << *difference;
}

TEST_F(PasteTest, TheFindPromptTakesThePastesFirstLineAsTyped) {
  Document({"first", "second", "third"});
  Run(Keys().press(dos::F2).press(PasteKey("thi\nfirst")).type("\r"));
  EXPECT_EQ(editor.FindText, "thi");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"first", "second", "third"}));
}

}  // namespace
}  // namespace sd::test
