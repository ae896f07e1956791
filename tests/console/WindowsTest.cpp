// Framed windows, titles, shadows, snapshots and scrolling on the screen model.
#include <gtest/gtest.h>

#include "harness/Harness.h"

namespace sd::test {
namespace {

// GoogleTest builds a new fixture, and so a new harness, for each test; the tests count on
// untouched cells being blank with attribute 7.
class WindowsTest : public ::testing::Test {
 protected:
  ScreenHarness harness;
};

struct FrameCase {
  FrameStyle style;
  std::string corners;  // top-left, top, top-right, side, bottom-left, bottom, bottom-right
};

// The rectangle gives the interior as left, top, right, bottom, and the frame goes one cell
// outside it: {10, 5, 20, 8} is framed in columns 9-21 and rows 4-9.
TEST_F(WindowsTest, EveryFrameStyleDrawsItsCharacters) {
  const FrameCase cases[] = {
      {FrameStyle::Blank, "       "},
      {FrameStyle::Single, "\xDA\xC4\xBF\xB3\xC0\xC4\xD9"},
      {FrameStyle::Double, "\xC9\xCD\xBB\xBA\xC8\xCD\xBC"},
      {FrameStyle::DoubleSides, "\xD6\xC4\xB7\xBA\xD3\xC4\xBD"},
      {FrameStyle::DoubleTopAndBottom, "\xD5\xCD\xB8\xB3\xD4\xCD\xBE"},
  };
  for (const FrameCase& c : cases) {
    // Without a fresh screen, cells left by the previous style could satisfy the checks of the
    // next.
    TheScreen() = Screen{};
    DrawWindow({10, 5, 20, 8}, {c.style, WindowOptions::Plain, 14, 1});
    SCOPED_TRACE("style " + std::to_string(static_cast<int>(c.style)));
    using H = ScreenHarness;
    // Sampled in the order of the corners string; column 15 stands for the horizontal edges and
    // row 6 for the left side.
    const std::string seen = H::Text(4, 9, 1) + H::Text(4, 15, 1) + H::Text(4, 21, 1) + H::Text(6, 9, 1) +
                             H::Text(9, 9, 1) + H::Text(9, 15, 1) + H::Text(9, 21, 1);
    EXPECT_EQ(seen, c.corners);
    // Frame and interior all take the window colours; the interior is blank.
    for (int row = 4; row <= 9; ++row) EXPECT_TRUE(ScreenHarness::Coloured(row, 9, 13, 14, 1)) << row;
    EXPECT_EQ(ScreenHarness::Text(6, 10, 11), std::string(11, ' '));
    // Nothing outside the frame is touched.
    EXPECT_EQ(ScreenHarness::Attr(4, 8), 7);
    EXPECT_EQ(ScreenHarness::Attr(10, 9), 7);
  }
}

// The brackets take two more columns and one frame character must remain: of 28 columns, 25 + 2
// fit, while 26 + 2 would fill the edge and leave the title out. An empty title draws no brackets.
TEST_F(WindowsTest, TitleIsShownWholeAfterTheCornerOrNotAtAll) {
  const int width = 28;  // interior columns 5-32
  struct Case {
    std::string title;
    bool shown;
  } cases[] = {{"", false}, {std::string(width - 3, 'T'), true}, {std::string(width - 2, 'T'), false},
               {std::string(width + 5, 'T'), false}, {"Quick Key Help", true}};
  for (const Case& c : cases) {
    TheScreen() = Screen{};
    DrawWindow({5, 3, 32, 9}, {FrameStyle::Double, WindowOptions::Plain, 7, 0}, c.title);
    const std::string top = ScreenHarness::Text(2, 4, width + 2);
    if (c.shown) {
      EXPECT_EQ(top.substr(0, c.title.size() + 3), "\xC9[" + c.title + "]") << c.title;
    } else {
      EXPECT_EQ(top, "\xC9" + std::string(width, '\xCD') + "\xBB") << c.title;
    }
  }
}

// The frame covers columns 4-33 and rows 2-10; moved two left and one down, it gives the shadow's
// columns 2-31 and last row 11, so column 32 of that row stays untouched.
TEST_F(WindowsTest, ShadowLiesTwoColumnsLeftAndOneRowBelow) {
  DrawWindow({5, 3, 32, 9}, {FrameStyle::Single, WindowOptions::Shadowed, 12, 3});
  // The shadow keeps the window's foreground and takes background 0.
  const std::uint8_t shadow = MakeAttribute(12, 0);
  for (int row = 3; row <= 10; ++row) {
    EXPECT_EQ(ScreenHarness::Attr(row, 2), shadow) << row;
    EXPECT_EQ(ScreenHarness::Attr(row, 3), shadow) << row;
    EXPECT_EQ(ScreenHarness::Text(row, 2, 2), "  ");
  }
  for (int column = 2; column <= 31; ++column) EXPECT_EQ(ScreenHarness::Attr(11, column), shadow) << column;
  EXPECT_EQ(ScreenHarness::Attr(11, 32), 7);
  EXPECT_EQ(ScreenHarness::Attr(2, 2), 7);  // the top frame row has no shadow
  EXPECT_EQ(ScreenHarness::Attr(2, 3), 7);
  EXPECT_EQ(ScreenHarness::Attr(12, 2), 7);
}

// Background 9 becomes 9 - 8 = 1, and foreground 31 is 16 + 15: colour 15 with the blink bit set.
TEST_F(WindowsTest, BackgroundCountsModuloEightAndForegroundAboveFifteenBlinks) {
  DrawWindow({10, 5, 20, 6}, {FrameStyle::Single, WindowOptions::Plain, 31, 9});
  const std::uint8_t attr = ScreenHarness::Attr(5, 10);
  EXPECT_EQ(AttributeBackground(attr), 1);
  EXPECT_EQ(AttributeForeground(attr), 15);
  EXPECT_TRUE(AttributeBlinks(attr));
}

TEST_F(WindowsTest, DrawingKeepsCursorAndColours) {
  SetColours(3, 4);
  // This cell is the bottom-left corner of the frame drawn next, so the cursor must survive being
  // drawn over.
  Locate(7, 9);
  DrawWindow({10, 5, 20, 6}, {FrameStyle::Double, WindowOptions::Shadowed, 15, 1}, "x");
  EXPECT_EQ(TheScreen().foreground, 3);
  EXPECT_EQ(TheScreen().background, 4);
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 9);
}

TEST_F(WindowsTest, SnapshotRoundTripRestoresEveryCellButNotCursorOrColours) {
  DrawWindow({10, 5, 40, 12}, {FrameStyle::DoubleSides, WindowOptions::Shadowed, 14, 1}, "Saved");
  WriteAt(8, 12, "some text", 10, 2);
  ScreenBuffer saved;
  SaveScreen(saved);
  // A copy apart from the saved buffer, so that the restored screen is compared with what was
  // really shown.
  const ScreenBuffer before = TheScreen().image;
  DrawWindow({5, 3, 60, 20}, {FrameStyle::Double, WindowOptions::Shadowed, 0, 7}, "Over");
  SetColours(5, 6);
  Locate(3, 3);
  RestoreScreen(saved);
  EXPECT_EQ(TheScreen().image, before);
  EXPECT_EQ(TheScreen().foreground, 5);
  EXPECT_EQ(CursorRow(), 3);
}

TEST_F(WindowsTest, ScrollingMovesRowsAndFillsWithTheTopLeftAttribute) {
  // Rows 2 to 5 become cccc, dddd, eeee and ffff, each in its own foreground, so a moved row is
  // recognised by its text.
  for (int row = 2; row <= 5; ++row) WriteAt(row, 3, std::string(4, static_cast<char>('a' + row)), row, 1);
  // Read before scrolling, because afterwards this cell holds the colours of the row that moved up
  // into it.
  const std::uint8_t topLeft = ScreenHarness::Attr(2, 3);
  ScrollUp({3, 2, 6, 5}, 1);
  EXPECT_EQ(ScreenHarness::Text(2, 3, 4), "dddd");
  EXPECT_EQ(ScreenHarness::Text(4, 3, 4), "ffff");
  EXPECT_EQ(ScreenHarness::Text(5, 3, 4), "    ");
  EXPECT_EQ(ScreenHarness::Attr(5, 3), topLeft);
  EXPECT_EQ(ScreenHarness::Text(2, 7, 1), " ");  // outside the rectangle
  // Two rows down from dddd, eeee, ffff, blank: dddd lands on row 4 and rows 2-3 are blanked.
  ScrollDown({3, 2, 6, 5}, 2);
  EXPECT_EQ(ScreenHarness::Text(2, 3, 4), "    ");
  EXPECT_EQ(ScreenHarness::Text(4, 3, 4), "dddd");
  // A count of zero clears the whole rectangle instead of leaving it as it is.
  ScrollUp({3, 2, 6, 5}, 0);
  for (int row = 2; row <= 5; ++row) EXPECT_EQ(ScreenHarness::Text(row, 3, 4), "    ");
}

TEST_F(WindowsTest, TextAndNumbersAreWrittenAtTheCursor) {
  SetColours(14, 1);
  Locate(25, 78);
  WriteText("abcdef");  // wraps at column 80 and stops at the bottom row
  EXPECT_EQ(ScreenHarness::Text(25, 78, 3), "abc");
  EXPECT_EQ(ScreenHarness::Attr(25, 78), MakeAttribute(14, 1));
  Locate(3, 1);
  WriteNumber(42);
  WriteNumber(-7);
  WriteNumber(0);
  // A number is written with a leading space or minus sign and a trailing space: " 42 ", "-7 " and
  // " 0 " make ten columns, and the eleventh is untouched.
  EXPECT_EQ(ScreenHarness::Text(3, 1, 11), " 42 -7  0  ");
  WriteLine("end");
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(WindowsTest, KeysPausesAndSounds) {
  harness.terminal.press(dos::F1);
  // An extended key is a NUL followed by a second byte, so the length is given; otherwise the
  // string would end at the NUL.
  EXPECT_EQ(WaitKey(), std::string("\0;", 2));
  EXPECT_EQ(harness.terminal.presents, 1);  // the screen is shown before every wait
  const double before = harness.clock.ticks();
  WaitSeconds(0);
  EXPECT_EQ(harness.clock.ticks(), before);
  WaitSeconds(3);
  // Three seconds at 18 clock ticks a second.
  EXPECT_DOUBLE_EQ(harness.clock.ticks() - before, 54.0);
  Beep();
  EXPECT_EQ(harness.Beeps(), 1);
  harness.terminal.idle(250);
  // ReadKey returns an empty string when no key is there, whereas WaitKey needs one and throws
  // once the script has none left.
  EXPECT_EQ(ReadKey(), "");
  EXPECT_THROW(WaitKey(), ScriptDry);
}

}  // namespace
}  // namespace sd::test
