// The title screen: its drawing, the live clock, the program menu keys, the quit confirmation and launching a
// companion program that is missing.
#include <gtest/gtest.h>

#include <filesystem>

#include "harness/Harness.h"
#include "common/ConfigFile.h"
#include "common/FixedTexts.h"
#include "shell/TitleScreen.h"

namespace sd::test {
namespace {

// Checks the clock and date texts directly, then runs the whole program on scripted keys and a
// clock the test sets, looking at the screen captured at each key wait. The fixture writes a
// configuration first, because a run without one would skip the title screen. Keys and idle time
// are queued before Run(), and each script has to lead out of the program, by Esc and y or by
// Alt-F1. A screen that is left and entered again adds to the same list of captures, so the index
// follows the keys, not the screens.
TEST(TwelveHourClock, HoursAndSuffixes) {
  // Midnight and noon both show 12. An afternoon hour loses its 12 and gets no leading zero, so
  // 13:05 is 1:05, while 9:15 in the morning keeps its zero as 09:15.
  struct Case {
    int hour, minute;
    const char* time;
    const char* suffix;
  } cases[] = {{0, 30, "12:30", "am "}, {12, 5, "12:05", "pm "}, {13, 5, "1:05", "pm "},
               {9, 15, "09:15", "am "}, {23, 59, "11:59", "pm "}, {11, 59, "11:59", "am "}};
  for (const Case& c : cases) {
    const ClockText text = TwelveHourClock({c.hour, c.minute, 0, 1, 1, 1990});
    EXPECT_EQ(text.time, c.time) << c.hour << ":" << c.minute;
    EXPECT_EQ(text.suffix, c.suffix) << c.hour << ":" << c.minute;
  }
  // The fields are hour, minute, second, month, day and year; the text puts the month first and
  // keeps two digits of the year.
  EXPECT_EQ(DateText({0, 0, 0, 6, 1, 1990}), "06-01-90");
  EXPECT_EQ(DateText({0, 0, 0, 12, 20, 2026}), "12-20-26");
}

class TitleScreenTest : public ::testing::Test {
 protected:
  TitleScreenTest() {
    WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
    harness.clock.setTime({9, 15, 0, 6, 1, 1990});
  }
  const Screen& AtKey(std::size_t index) const { return harness.terminal.screensAtKeys.at(index); }
  ProgramHarness harness;
};

TEST_F(TitleScreenTest, DrawsTheTitleBlockClockAndProgramMenu) {
  harness.terminal.type("\x1by");
  harness.Run();
  const Screen& title = AtKey(0);
  const auto text = [&](int row, int column, int length) { return ScreenHarness::TextOf(title, row, column, length); };
  EXPECT_EQ(text(6, 19, 11), "SCROLL-DESK");
  EXPECT_EQ(text(9, 17, 4), "KING");
  EXPECT_EQ(text(15, 13, 17), "   Version 5.0   ");
  EXPECT_EQ(text(4, 40, 16), "Date:  06-01-90 ");
  EXPECT_EQ(text(4, 60, 15), "Time:  09:15am ");
  EXPECT_EQ(text(8, 48, 19), "\xB4 SCROLL-DESK 5.0 \xC3");
  // The entries stand on every second row from row 10, so the third is on row 14.
  for (int i = 0; i < ProgramMenuCount; ++i)
    EXPECT_EQ(text(10 + 2 * i, 45, static_cast<int>(ProgramMenuEntries[i].size())), std::string(ProgramMenuEntries[i]));
  EXPECT_EQ(text(21, 11, 21), " Press menu number \x1A ");
  // The arm of the cross: upper half blocks in columns 10 to 14, with a full block in column 12
  // where the upright passes.
  EXPECT_EQ(text(5, 10, 5), "\xDF\xDF\xDB\xDF\xDF");
  // Borders of the menu colour and the pattern between them.
  EXPECT_EQ(title.attribute(12, 2), MakeAttribute(7, 0));
  EXPECT_EQ(title.character(12, 3), Cp437Glyph(219));
  EXPECT_EQ(title.attribute(12, 3), MakeAttribute(8, 0));
  EXPECT_EQ(title.character(12, 79), ' ');
  // Colour roles: reversed date label, menu entries in window colour two, the cross in first-letter colour.
  EXPECT_EQ(title.attribute(4, 40), MakeAttribute(0, 7));
  EXPECT_EQ(title.attribute(4, 47), MakeAttribute(7, 0));
  EXPECT_EQ(title.attribute(10, 45), MakeAttribute(2, 0));
  EXPECT_EQ(title.attribute(4, 12), MakeAttribute(10, 0));
}

TEST_F(TitleScreenTest, TheClockTicksWhileTheMenuWaits) {
  // Two seconds before the hour, so three seconds of idling reach 13:00:01.
  harness.clock.setTime({12, 59, 58, 6, 1, 1990});
  harness.terminal.idle(3000);
  harness.terminal.type("\x1by");
  harness.Run();
  // The new time is one character shorter than 12:59pm, so the comparison runs to column 74 to see
  // that the old m in column 73 was wiped.
  EXPECT_EQ(ScreenHarness::TextOf(AtKey(0), 4, 66, 9), " 1:00pm  ");
}

TEST_F(TitleScreenTest, FunctionKeyBeepsAndChangesNothing) {
  harness.terminal.press(dos::F1);
  harness.terminal.type("\x1by");
  harness.Run();
  EXPECT_EQ(harness.Beeps(), 1);
  // Key 0 is F1 itself and key 1 the Esc after it, so equal images mean that F1 left no mark.
  EXPECT_EQ(AtKey(1).image, AtKey(0).image);
}

TEST_F(TitleScreenTest, DecliningToQuitKeepsTheClockRunning) {
  harness.terminal.type("\x1bn");
  // 61 seconds after 9:15:00 is 9:16:01, so the minute on screen must have changed by the next
  // key.
  harness.terminal.idle(61000);
  // The capital Y is accepted as well as the small one used elsewhere.
  harness.terminal.type("\x1bY");
  EXPECT_EQ(harness.Run(), 0);
  EXPECT_EQ(ScreenHarness::TextOf(AtKey(1), 9, 27, 26), "Do you want to quit? (Y/N)");
  EXPECT_EQ(AtKey(1).attribute(9, 27), MakeAttribute(10, 0));
  EXPECT_EQ(ScreenHarness::TextOf(AtKey(2), 4, 66, 8), " 09:16am");
  // Columns 34 to 36 lay under the question, which covered 27 to 52; the background pattern has to
  // be back there.
  EXPECT_EQ(ScreenHarness::TextOf(AtKey(2), 9, 34, 3), std::string(3, '\xDB'));  // the window is gone
}

TEST_F(TitleScreenTest, AltZShowsTheReleaseDateForThreeSeconds) {
  harness.terminal.press(dos::AltZ);
  harness.terminal.type("\x1by");
  const double before = harness.clock.ticks();
  harness.Run();
  // The PC timer ticks about 18.2 times a second, so three seconds are about 54.6 ticks.
  EXPECT_GE(harness.clock.ticks() - before, 54.0);
  EXPECT_EQ(AtKey(1).image, AtKey(0).image);
}

TEST_F(TitleScreenTest, AltF1LeavesAtOnce) {
  // No y is queued: Alt-F1 must leave without asking.
  harness.terminal.press(dos::AltF1);
  EXPECT_EQ(harness.Run(), 0);
  EXPECT_TRUE(harness.terminal.scriptEmpty());
  EXPECT_EQ(ScreenHarness::Row(12), std::string(80, ' '));
}

TEST_F(TitleScreenTest, OneOpensTheSearchProgramAndAltF2ComesBack) {
  harness.terminal.type("1");
  harness.terminal.press(dos::AltF2);
  harness.terminal.type("\x1by");
  harness.Run();
  // Key 0 was read on the title screen, key 1 on the main screen and key 2 on the title screen
  // again.
  EXPECT_EQ(ScreenHarness::RowOf(AtKey(1), 1), std::string(MenuBarText));
  EXPECT_EQ(ScreenHarness::TextOf(AtKey(2), 6, 19, 11), "SCROLL-DESK");
}

TEST_F(TitleScreenTest, AMissingCompanionProgramShowsTheTrapAndRestarts) {
  harness.terminal.type("3");
  // Any key acknowledges the error window; the space stands for it here.
  harness.terminal.type(" ");
  harness.terminal.type("\x1by");
  EXPECT_EQ(harness.Run(), 0);
  const Screen& trap = AtKey(1);
  EXPECT_EQ(ScreenHarness::TextOf(trap, 9, 17, 37), "Cannot find file in current directory");
  EXPECT_EQ(trap.attribute(9, 17), MakeAttribute(0, 7));
  EXPECT_EQ(ScreenHarness::TextOf(trap, 15, 44, 28), "    Loading Program. . .    ");
  // The loading notice was drawn before the start failed and is still on the screen beside the
  // error.
  EXPECT_TRUE(AttributeBlinks(trap.attribute(15, 44)));
  EXPECT_EQ(ScreenHarness::TextOf(AtKey(2), 6, 19, 11), "SCROLL-DESK");  // restarted on the title screen
  EXPECT_EQ(harness.Beeps(), 1);
}

TEST(CompanionProgram, OneThatCannotStartShowsTheTrapAndRestartsWithTheTerminalBack) {
  struct Case {
    const char* what;
    const char* content;
    // Counted through execNotices, so 0 also means that the loop over the notices below has
    // nothing to check.
    std::size_t handOvers;  // a file that cannot be a program is refused before the terminal is handed over
  } cases[] = {
      {"a plain script without its interpreter line", "echo never\n", 0},
      {"a script whose interpreter is missing", "#!/nonexistent/interpreter\n", 1},
  };
  for (const Case& c : cases) {
    ProgramHarness harness;
    WriteFile("SEARCH.CFG", FormatConfig(Settings{}));
    WriteFile("SUBJECT.EXE", c.content);
    // The file is made executable, so that the start fails because of its content and not its
    // permissions.
    std::filesystem::permissions("SUBJECT.EXE", std::filesystem::perms::owner_all);
    harness.terminal.type("3 \x1by");
    EXPECT_EQ(harness.Run(), 0) << c.what;
    const Screen& trap = harness.terminal.screensAtKeys.at(1);
    EXPECT_EQ(ScreenHarness::TextOf(trap, 9, 17, 37), "Cannot find file in current directory") << c.what;
    EXPECT_EQ(ScreenHarness::TextOf(harness.terminal.screensAtKeys.at(2), 6, 19, 11), "SCROLL-DESK") << c.what;
    ASSERT_EQ(harness.terminal.execNotices.size(), c.handOvers) << c.what;
    // Each time the terminal is given up it must be taken back, also when the interpreter turns
    // out to be missing.
    EXPECT_EQ(harness.terminal.suspends, harness.terminal.resumes) << c.what;
    for (const TextAt& notice : harness.terminal.execNotices) {
      EXPECT_EQ(notice.row, 15);
      EXPECT_EQ(notice.column, 44);
      EXPECT_EQ(notice.text, "    Loading Program. . .    ");
    }
  }
}

TEST_F(TitleScreenTest, ThousandsOfScreenChangesKeepTheStackFlat) {
  // Run the program on a thread with a small stack: if a screen called the next one instead of returning to
  // the trampoline, forty thousand hops would overflow it.
  harness.terminal.recordScreensAtKeys = false;
  for (int i = 0; i < 20000; ++i) {
    harness.terminal.type("1");
    harness.terminal.press(dos::AltF2);
  }
  harness.terminal.type("\x1by");
  // Starts at a value the program is not expected to return, so a run that did not finish cannot
  // pass for success.
  int status = -1;
  // The lambda writes to a local by reference and the result is read on the next line, so the call
  // must not return before the thread is done.
  RunOnSmallStack([&] { status = harness.Run(); });
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(harness.terminal.scriptEmpty());
}

}  // namespace
}  // namespace sd::test
