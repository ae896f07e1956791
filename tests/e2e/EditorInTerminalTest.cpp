// The editor through the built program in a pseudo-terminal: typing, word wrap, the movement keys, the help
// index and the way out; the miracles reference file from the Search menu; the work file of a search.
#include <gtest/gtest.h>

#include "common/ConfigFile.h"
#include "harness/Harness.h"
#include "harness/PtySession.h"
#include "e2e/TerminalSteps.h"
#include "harness/RealText.h"

namespace sd::test {
namespace {

const std::string Binary = SCROLLDESK_BINARY;

class EditorInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings settings;
    settings.searchDisplay = 1;
    settings.sound = 0;
    WriteFile("SEARCH.CFG", FormatConfig(settings));
  }
  ScratchDirectory directory;
};

// The terminal's paste mode is on while the program runs: a paste arrives bracketed and goes in as text,
// its line ends opening lines and its Alt-key bytes typed; Alt-U takes it back whole.
TEST_F(EditorInTerminal, ABracketedPasteGoesInAsTextAndAltUTakesItBack) {
  PtySession session(Binary, {}, directory.path().string());
  session.send("2");
  ASSERT_TRUE(session.waitForText(2, 31, " Scroll-Desk Editor "));
  EXPECT_NE(session.output().find("\x1b[?2004h"), std::string::npos);
  session.send("kept");
  ASSERT_TRUE(session.waitForText(3, 2, "kept"));
  session.press(Keys().press(dos::Home));
  session.send("\x1b[200~alpha\nbeta\r\n\x1bqgamma\x1b[201~");
  ASSERT_TRUE(session.waitForText(5, 2, "qgammakept")) << session.rowText(3) << "\n" << session.rowText(5);
  EXPECT_EQ(session.text(3, 2, 6), "alpha ");
  EXPECT_EQ(session.text(4, 2, 5), "beta ");
  session.press(Keys().press(dos::AltU));
  ASSERT_TRUE(session.waitForText(3, 2, "kept ")) << session.rowText(3);
  EXPECT_EQ(session.text(4, 2, 10), std::string(10, ' '));
}

TEST_F(EditorInTerminal, TypingWrapsMovingAndTheHelpIndex) {
  PtySession session(Binary, {}, directory.path().string());
  session.send("2");  // the title screen's program menu: the editor
  ASSERT_TRUE(session.waitForText(2, 31, " Scroll-Desk Editor "));
  const std::string paragraph =
      "In the beginning was the Word, and the Word was with God, and the Word was God. The same was in the "
      "beginning with God.";
  session.send(paragraph);
  // The word that crossed the right margin went on to line 2, and typing goes on there.
  ASSERT_TRUE(session.waitForText(4, 2, "God. The same was in the beginning with God.")) << session.rowText(3) << "\n" << session.rowText(4);
  EXPECT_EQ(session.text(3, 2, 20), "In the beginning was");
  EXPECT_TRUE(session.waitForText(1, 62, "Row    2"));

  // Every movement key of the editor, each answered by its Row figure or cursor.
  const struct {
    const char* name;
    Keys keys;
    const char* row;  // the status row's "Row ####" afterwards
  } moves[] = {
      {"Up", Keys().press(dos::Up), "Row    1"},
      {"Down", Keys().press(dos::Down), "Row    2"},
      {"Home", Keys().press(dos::Home), "Row    2"},
      {"End", Keys().press(dos::End), "Row    2"},
      {"Ctrl-Home", Keys().press(dos::CtrlHome), "Row    1"},
      {"Ctrl-End", Keys().press(dos::CtrlEnd), "Row    3"},
      {"PgUp", Keys().press(dos::PgUp), "Row    1"},
      {"PgDn", Keys().press(dos::PgDn), "Row    1"},
      {"Ctrl-PgDn", Keys().press(dos::CtrlPgDn), "Row    1"},
      {"Ctrl-PgUp", Keys().press(dos::CtrlPgUp), "Row    1"},
      {"Enter", Keys().type("\r"), "Row    2"},
  };
  for (const auto& move : moves) {
    session.press(move.keys);
    EXPECT_TRUE(session.waitForText(1, 62, move.row)) << move.name << ": " << session.rowText(1);
  }

  session.press(Keys().press(dos::F1));
  // The screen arrives top to bottom: wait for the window's last row.
  ASSERT_TRUE(session.waitForText(19, 44, "Alt-F5= Parable File"));
  EXPECT_EQ(session.text(6, 16, 15), "F1 = Help Index");
  session.send("\x1b");  // closes the help index and acts as Enter
  ASSERT_TRUE(session.waitForText(1, 62, "Row    3"));
  ASSERT_TRUE(session.waitForText(3, 2, "In the beginning was"));
  LeaveTheEditorAndTheProgram(session);
}

TEST_F(EditorInTerminal, TheMiraclesOfChristFromTheSearchMenu) {
  WriteFile("MIRACLE.DAT", ReadFile(std::filesystem::path(SCROLLDESK_SOURCE_DIR) / "data" / "MIRACLE.DAT"));
  PtySession session(Binary, {"X"}, directory.path().string());
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  session.press(Keys().press(dos::Down, 2).type("\r"));  // " Miracles of Christ "
  ASSERT_TRUE(session.waitForText(1, 29, "PRESS A KEY TO TO CONTINUE"));
  ASSERT_TRUE(session.waitForText(9, 6, "7. Cleansing a leper"));
  session.send(" ");
  ASSERT_TRUE(session.waitForText(3, 2, "MIRACLES OF CHRIST"));
  EXPECT_EQ(session.text(1, 1, 11), "MIRACLE.DAT");
  LeaveTheEditorAndTheProgram(session);
}

TEST_F(EditorInTerminal, F5OnTheResultScreenShowsTheWorkFile) {
  if (!PutRealTextInto(directory.path())) GTEST_SKIP() << "the bible program is not installed";
  PtySession session(Binary, {"X"}, directory.path().string());
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  ASSERT_TRUE(StartWordSearch(session, "43", "love"));
  ASSERT_TRUE(session.waitForText(1, 4, "SEARCH IS COMPLETED"));
  session.press(Keys().press(dos::F5));
  ASSERT_TRUE(session.waitForText(2, 31, " Scroll-Desk Editor "));
  ASSERT_TRUE(session.waitForText(3, 2, "Search String: love Love"));
  ASSERT_TRUE(session.waitForText(4, 2, "John-"));
  EXPECT_EQ(session.text(1, 1, 12), "{PRNSYS}.FIL");
  LeaveTheEditorAndTheProgram(session);
}

}  // namespace
}  // namespace sd::test
