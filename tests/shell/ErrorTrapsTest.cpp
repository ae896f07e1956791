// The shell trap's messages and its window.
#include <gtest/gtest.h>

#include <cerrno>

#include "harness/Harness.h"
#include "shell/ErrorTraps.h"

namespace sd::test {
namespace {

using Rows = std::vector<std::string>;

TEST(ShellTrap, MessagesGiveTheNumberAndItsWords) {
  EXPECT_EQ(ShellTrapRows(Failure(DiskFull)), Rows{"          Error #  61: disk full"});
  EXPECT_EQ(ShellTrapRows(Failure(ArgumentOutOfRange)), Rows{"          Error #  5: an argument out of range"});
  // A number without a meaning, and one whose errno says what the number does not.
  EXPECT_EQ(ShellTrapRows(Failure(99)), Rows{"          Error #  99"});
  EXPECT_EQ(ShellTrapRows(Failure(DeviceUnavailable, ENOMEDIUM)),
            (Rows{"          Error #  68: device unavailable", "          No medium found"}));
  // A long detail is broken between words, each row within the screen.
  const Rows rows = ShellTrapRows(Failure(PermissionDenied, 0,
                                          "the lock file .{PRNSYS}.FIL.scroll-desk-lock is a symbolic link of another "
                                          "user in a directory that others may write"));
  EXPECT_EQ(rows, (Rows{"          Error #  70: permission denied",
                        "          the lock file .{PRNSYS}.FIL.scroll-desk-lock is a",
                        "          symbolic link of another user in a directory that", "          others may write"}));
  for (const std::string& row : rows) EXPECT_LE(row.size(), 62u) << row;
  // The two fixed texts stay as they were.
  EXPECT_EQ(ShellTrapRows(Failure(FileNotFound, ENOENT)), Rows{"Cannot find file in current directory"});
  EXPECT_EQ(ShellTrapRows(Failure(OutOfMemory)), Rows{"   Not enough RAM Memory available"});
}

TEST(ShellTrap, TheWindowWaitsForAKeyThenRestartsTheProgram) {
  ProgramHarness harness;
  harness.terminal.type(" ");
  harness.program.state.settings.colours = BuiltInScheme(2);
  const Next next = ShellTrap(harness.program, Failure(DiskFull, EFBIG));
  EXPECT_EQ(next.place, Place::Startup);
  const Screen& shown = harness.terminal.screensAtKeys.at(0);
  EXPECT_EQ(ScreenHarness::TextOf(shown, 9, 17, 32), "          Error #  61: disk full");
  EXPECT_EQ(ScreenHarness::TextOf(shown, 10, 17, 41), "          the file size limit was reached");
  EXPECT_EQ(shown.attribute(9, 17), MakeAttribute(4, 15 & 7));  // menu background on menu foreground
  // The frame around columns 15-58, rows 8-11: a row deeper and as wide as the detail needs.
  EXPECT_EQ(ScreenHarness::TextOf(shown, 7, 14, 1), "\xC9");
  EXPECT_EQ(ScreenHarness::TextOf(shown, 12, 59, 1), "\xBC");
  EXPECT_EQ(harness.Beeps(), 1);
  EXPECT_EQ(harness.program.state.store.BlocksInUse(), 0);  // released before the restart
}

TEST(ShellTrap, AShortMessageKeepsTheWindowAsItWas) {
  ProgramHarness harness;
  harness.terminal.type(" ");
  ShellTrap(harness.program, Failure(DiskFull));
  const Screen& shown = harness.terminal.screensAtKeys.at(0);
  EXPECT_EQ(ScreenHarness::TextOf(shown, 7, 14, 1), "\xC9");  // the frame around columns 15-55, rows 8-10
  EXPECT_EQ(ScreenHarness::TextOf(shown, 11, 56, 1), "\xBC");
}

}  // namespace
}  // namespace sd::test
