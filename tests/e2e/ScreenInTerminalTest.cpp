// The ncursesw back end presents the screen's cells on a real terminal: Greek with its accents, Chinese across
// two columns each, combining marks on their letter, the code page's frames, and changes of half a wide
// character; and, where the locale is not UTF-8, the ASCII stand-ins. The back end runs in a child on a
// pseudo-terminal; what the terminal shows is read back from the emulator.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "console/Console.h"
#include "console/CursesTerminal.h"
#include "harness/PtySession.h"

namespace sd::test {
namespace {

const std::string Greek = "Ἐν ἀρχῇ ἦν ὁ λόγος";
const std::string Chinese = "太初有道，道与神同在";

// Draws the rows every case shows, presents them, and after a key overwrites the right half of 太.
void ShowTheRows() {
  CursesTerminal terminal;
  TheScreen() = Screen{};
  WriteAt(1, 1, "\xC9\xCD\xBB", 14, 1);
  WriteUtf8At(2, 1, Greek, 7, 0);
  WriteUtf8At(3, 1, Chinese, 10, 0);
  WriteUtf8At(4, 77, "a神", 7, 0);
  WriteUtf8At(4, 80, "爱", 7, 0);  // no room at column 80
  WriteUtf8At(5, 1, "q\u0307 e\u0301", 7, 0);
  WriteAt(6, 1, "end", 7, 0);
  Locate(6, 4);
  terminal.present(TheScreen());
  while (terminal.readKey(-1).empty()) {
  }
  WriteAt(3, 2, "x", 15, 0);
  WriteAt(6, 1, "END", 7, 0);
  terminal.present(TheScreen());
  while (terminal.readKey(-1).empty()) {
  }
  terminal.shutdown();
}

TEST(ScreenInTerminal, UnicodeCellsReachTheTerminalWhole) {
  PtySession session(ShowTheRows);
  ASSERT_TRUE(session.waitForText(6, 1, "end")) << session.rowText(1);
  EXPECT_EQ(session.text(1, 1, 3), "╔═╗");
  EXPECT_EQ(session.text(2, 1, 18), Greek);
  EXPECT_EQ(session.text(3, 1, 20), Chinese);
  EXPECT_EQ(session.cell(3, 1).width, 2);
  EXPECT_EQ(session.cell(3, 1).foreground, 10);
  EXPECT_EQ(session.cell(3, 2).character, 0xFFFFFFFFu);  // the second column of 太
  EXPECT_EQ(session.text(4, 77, 4), "a神 ");
  EXPECT_EQ(session.text(5, 1, 3), "q\u0307 \u00E9");
  session.send(" ");
  ASSERT_TRUE(session.waitForText(6, 1, "END"));
  EXPECT_EQ(session.text(3, 1, 4), " x初");
  EXPECT_EQ(session.cell(3, 2).foreground, 15);
  session.send(" ");
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(ScreenInTerminal, WithoutUtf8TheTerminalGetsAsciiStandIns) {
  PtySession session([] {
    setenv("LC_ALL", "C", 1);
    ShowTheRows();
  });
  ASSERT_TRUE(session.waitForText(6, 1, "end"));
  EXPECT_EQ(session.text(1, 1, 3), "+=+");
  EXPECT_EQ(session.text(2, 1, 4), "?? ?");
  EXPECT_EQ(session.text(3, 1, 6), "? ? ? ");  // each wide character a '?' and a space
  EXPECT_EQ(session.text(4, 77, 4), "a?  ");
  EXPECT_EQ(session.text(5, 1, 3), "q e");
  session.send(" ");
  ASSERT_TRUE(session.waitForText(6, 1, "END"));
  session.send(" ");
  EXPECT_EQ(session.waitForExit(), 0);
}

}  // namespace
}  // namespace sd::test
