// Letters of other scripts typed into the built program in a pseudo-terminal: the terminal's UTF-8 reaches the
// search-string field as whole characters and comes back on the screen as typed.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/PtySession.h"
#include "e2e/TerminalSteps.h"
#include "common/ConfigFile.h"

namespace sd::test {
namespace {

const std::string Binary = SCROLLDESK_BINARY;

TEST(TypingInTerminal, TheSearchStringFieldShowsSpanishGreekAndChineseAsTyped) {
  ScratchDirectory directory;
  WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
  PtySession session(Binary, {"X"}, directory.path().string());
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  session.press(Keys().press(dos::F10));
  ASSERT_TRUE(session.waitForText(1, 2, "Enter number of book(s) you wish to search:"));
  session.send("43\r");
  ASSERT_TRUE(session.waitForText(1, 2, "Enter Search String:"));

  session.send("Jesús");
  ASSERT_TRUE(session.waitForText(1, 23, "Jesús ")) << session.rowText(1);
  session.send(" θεός 神");
  ASSERT_TRUE(session.waitForText(1, 23, "Jesús θεός 神 ")) << session.rowText(1);
  EXPECT_EQ(session.cell(1, 34).width, 2);  // the wide character takes columns 34 and 35
  // Backspace takes the wide character and the Greek word's last letter, each whole; the letter after them
  // lands just behind what is left.
  session.send("\x7f\x7f\x7f" "ς!");
  ASSERT_TRUE(session.waitForText(1, 23, "Jesús θεός!  ")) << session.rowText(1);

  session.send("\x1b");
  ASSERT_TRUE(session.waitForText(3, 5, " Word/Phrase Search "));
  QuitFromTheSearchMenu(session);
}

}  // namespace
}  // namespace sd::test
