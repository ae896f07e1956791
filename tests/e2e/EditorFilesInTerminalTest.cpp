// The editor's files through the built program in a pseudo-terminal: a typed document saved, cleared, loaded
// back through the directory browser, and a block of it printed to a file printer.
#include <gtest/gtest.h>

#include "common/ConfigFile.h"
#include "harness/Harness.h"
#include "harness/PtySession.h"
#include "e2e/TerminalSteps.h"
#include "harness/ScopedEnvironment.h"

namespace sd::test {
namespace {

TEST(EditorFilesInTerminal, SaveClearLoadThroughTheBrowserAndPrintABlock) {
  ScratchDirectory directory;
  Settings settings;
  settings.sound = 0;
  WriteFile("SEARCH.CFG", FormatConfig(settings));
  const std::string printer = (directory.path() / "printer.out").string();
  ScopedEnvironment printerPort("SCROLLDESK_PRN_LPT1", printer);
  PtySession session(SCROLLDESK_BINARY, {}, directory.path().string());
  session.send("2");
  ASSERT_TRUE(session.waitForText(2, 31, " Scroll-Desk Editor "));
  session.send("alpha\rbeta\rgamma");
  ASSERT_TRUE(session.waitForText(5, 2, "gamma"));

  session.press(Keys().press(dos::F10));
  ASSERT_TRUE(session.waitForText(1, 1, "Save Filename:"));
  session.send("DOC.TXT\r");
  ASSERT_TRUE(session.waitFor([&] {
    return std::filesystem::exists("DOC.TXT") && ReadFile("DOC.TXT") == "alpha\nbeta\ngamma\n";
  }));

  session.press(Keys().press(dos::F7));  // clear the document
  ASSERT_TRUE(session.waitForText(3, 2, "     "));
  session.press(Keys().press(dos::CtrlF1));  // the directory browser without its prompt
  ASSERT_TRUE(session.waitForText(1, 1, "Press ESC to exit or arrow keys to select a file:"));
  ASSERT_TRUE(session.waitForText(4, 34, "DOC.TXT"));  // sorted: DOC.TXT before SEARCH.CFG
  session.send("\r");
  ASSERT_TRUE(session.waitForText(5, 2, "gamma"));
  EXPECT_EQ(session.text(3, 2, 5), "alpha");

  session.press(Keys().press(dos::AltB));  // on line 1: the block prompt
  ASSERT_TRUE(session.waitForText(1, 1, "BLOCK - Press "));
  session.press(Keys().press(dos::Down, 2));  // three lines marked
  session.press(Keys().press(dos::AltP));  // print the block
  ASSERT_TRUE(session.waitFor([&] {
    return std::filesystem::exists(printer) && ReadFile(printer).ends_with("\f");
  }));
  // Each line after LeftMargin - 1 spaces and CR LF, then the closing form feed.
  EXPECT_EQ(ReadFile(printer), " alpha\r\n beta\r\n gamma\r\n\f");
  // Keys typed while printing are dropped: wait until the editor waits for keys again.
  ASSERT_TRUE(session.waitFor([&] {
    const std::string row = session.rowText(1);
    return row.find("Printing") == std::string::npos && row.find("BLOCK") == std::string::npos &&
           row.find("Row") != std::string::npos;
  })) << session.rowText(1);

  LeaveTheEditorAndTheProgram(session);
}

}  // namespace
}  // namespace sd::test
