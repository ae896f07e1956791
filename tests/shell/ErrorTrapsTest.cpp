// The shell trap's messages and its window.
#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "shell/ErrorTraps.h"

namespace sd::test {
namespace {

TEST(ShellTrap, MessagesForTheFailureNumbers) {
  EXPECT_EQ(ShellTrapMessage(61), "          Error #  61  ");
  EXPECT_EQ(ShellTrapMessage(5), "          Error #  5  ");
  EXPECT_EQ(ShellTrapMessage(53), "Cannot find file in current directory");
  EXPECT_EQ(ShellTrapMessage(7), "   Not enough RAM Memory available");
}

TEST(ShellTrap, TheWindowWaitsForAKeyThenRestartsTheProgram) {
  ProgramHarness harness;
  harness.terminal.type(" ");
  harness.program.state.settings.colours = BuiltInScheme(2);
  const Next next = ShellTrap(harness.program, 61);
  EXPECT_EQ(next.place, Place::Startup);
  const Screen& shown = harness.terminal.screensAtKeys.at(0);
  EXPECT_EQ(ScreenHarness::TextOf(shown, 9, 17, 23), "          Error #  61  ");
  EXPECT_EQ(shown.attribute(9, 17), MakeAttribute(4, 15 & 7));  // menu background on menu foreground
  EXPECT_EQ(ScreenHarness::TextOf(shown, 7, 14, 1), "\xC9");    // the frame around columns 15-55, rows 8-10
  EXPECT_EQ(ScreenHarness::TextOf(shown, 11, 56, 1), "\xBC");
  EXPECT_EQ(harness.Beeps(), 1);
  EXPECT_EQ(harness.program.state.store.BlocksInUse(), 0);  // released before the restart
}

}  // namespace
}  // namespace sd::test
