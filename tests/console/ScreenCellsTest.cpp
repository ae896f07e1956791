// The screen's cells: code page writes as their glyphs, UTF-8 text by display columns, wide characters kept
// whole, and rows read back.
#include <gtest/gtest.h>

#include "console/DisplayText.h"
#include "harness/Harness.h"

namespace sd::test {
namespace {

class ScreenCellsTest : public ::testing::Test {
 protected:
  ScreenHarness harness;
  const std::uint8_t white = MakeAttribute(7, 0), yellow = MakeAttribute(14, 1);
  static const Cell& At(int row, int column) { return TheScreen().cell(row, column); }
  // Every left half of the row is followed by a right half, and every right half follows a left half.
  static ::testing::AssertionResult HalvesPaired(int row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const CellHalf half = At(row, column).half;
      if ((half == CellHalf::Left && (column == ScreenColumns || At(row, column + 1).half != CellHalf::Right)) ||
          (half == CellHalf::Right && (column == 1 || At(row, column - 1).half != CellHalf::Left)))
        return ::testing::AssertionFailure() << "an unpaired half at " << row << ":" << column;
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(ScreenCellsTest, CodePageTextBecomesItsGlyphsAndReadsBackAsItsBytes) {
  WriteAt(2, 1, "\xC9\xCD\xBB G\x82nesis \x01\x7F", 14, 1);
  EXPECT_EQ(ScreenHarness::Utf8Text(2, 1, 14), "╔═╗ Génesis ☺⌂");
  EXPECT_EQ(ScreenHarness::Text(2, 1, 14), "\xC9\xCD\xBB G\x82nesis \x01\x7F");
  EXPECT_EQ(At(2, 1), (Cell{U'╔', {}, yellow, CellHalf::Whole}));
}

TEST_F(ScreenCellsTest, Utf8TextTakesItsDisplayColumns) {
  WriteUtf8At(3, 1, "Θεός 神就是爱 e\u0301!", 14, 1);
  EXPECT_EQ(CursorColumn(), 17);  // 4 + 1 + 8 + 1 + 1 + 1 columns behind column 1
  EXPECT_EQ(ScreenHarness::Utf8Text(3, 1, 16), "Θεός 神就是爱 é!");
  EXPECT_EQ(At(3, 6), (Cell{U'神', {}, yellow, CellHalf::Left}));
  EXPECT_EQ(At(3, 7), (Cell{0, {}, yellow, CellHalf::Right}));
  EXPECT_EQ(At(3, 15), (Cell{U'é', {}, yellow, CellHalf::Whole}));  // e + U+0301 is one cell
  // Read as code page text, what the code page lacks is '?' and a right half nothing.
  EXPECT_EQ(ScreenHarness::Text(3, 1, 16), "\xE9\xEE?? ???? \x82!");  // Θ and ε are the code page's
  WriteUtf8At(4, 1, "q\u0307x", 7, 0);
  EXPECT_EQ(At(4, 1), (Cell{U'q', {u'\u0307'}, white, CellHalf::Whole}));
  EXPECT_EQ(At(4, 2).character, U'x');
}

TEST_F(ScreenCellsTest, AWideCharacterIsNeverSplitAtTheRightEdge) {
  WriteUtf8At(5, 78, "a神爱", 14, 1);
  EXPECT_EQ(ScreenHarness::Utf8Text(5, 78, 3), "a神");
  WriteUtf8At(6, 79, "a神", 14, 1);
  EXPECT_EQ(ScreenHarness::Utf8Text(6, 79, 2), "a ");  // no room for both halves: a space in the last column
  EXPECT_EQ(At(6, 80).half, CellHalf::Whole);
  EXPECT_EQ(CursorColumn(), 81);
  // The same at the last column a caller gives, and nothing written beyond it.
  WriteUtf8At(7, 1, "ab神c", 14, 1, 3);
  EXPECT_EQ(ScreenHarness::Utf8Text(7, 1, 5), "ab   ");
  EXPECT_EQ(At(7, 4).attribute, white);
  WriteUtf8At(8, 1, "abcdef", 14, 1, 3);
  EXPECT_EQ(ScreenHarness::Utf8Text(8, 1, 4), "abc ");
}

TEST_F(ScreenCellsTest, OverwritingEitherHalfClearsTheOtherHalf) {
  const struct {
    const char* what;
    int column;  // where the narrow or wide character is written over 神 at 5-6 and 爱 at 7-8
    bool wide;
    std::string row;  // columns 4 to 9 afterwards
  } cases[] = {
      {"the left half", 5, false, " x 爱 "},
      {"the right half", 6, false, "  x爱 "},
      {"right half and left half of the next", 6, true, "  中  "},
      {"exactly in place", 5, true, " 中爱 "},
  };
  for (const auto& c : cases) {
    TheScreen() = Screen{};
    WriteUtf8At(10, 5, "神爱", 14, 1);
    if (c.wide) {
      WriteUtf8At(10, c.column, "中", 7, 0);
    } else {
      WriteAt(10, c.column, "x", 7, 0);
    }
    EXPECT_EQ(ScreenHarness::Utf8Text(10, 4, 6), c.row) << c.what;
    EXPECT_TRUE(HalvesPaired(10)) << c.what;
  }
  // A half cleared keeps the colours of its character.
  TheScreen() = Screen{};
  WriteUtf8At(10, 5, "神", 14, 1);
  WriteAt(10, 6, "x", 7, 0);
  EXPECT_EQ(At(10, 5), (Cell{U' ', {}, yellow, CellHalf::Whole}));
}

TEST_F(ScreenCellsTest, ControlCharactersAreNeverInACell) {
  std::string controls;
  for (char c = 1; c < 0x20; ++c) controls += c;
  controls += "\x7F\xC2\x85\xC2\x9B";  // DEL, NEL and CSI of C1
  WriteUtf8At(12, 1, controls, 7, 0);
  WriteAt(13, 1, controls.substr(0, 32), 7, 0);
  for (int row = 12; row <= 13; ++row) {
    for (int column = 1; column <= 34; ++column) {
      const char32_t c = At(row, column).character;
      EXPECT_FALSE(c < 0x20 || (c >= 0x7F && c <= 0x9F)) << row << ":" << column;
    }
  }
  EXPECT_EQ(ScreenHarness::Utf8Text(12, 27, 8), "←∟↔▲▼⌂\uFFFD\uFFFD");
}

TEST_F(ScreenCellsTest, ScrollingARectangleThatCutsAWideCharacterLeavesNoHalf) {
  WriteUtf8At(3, 9, "神x", 14, 1);   // 神 across columns 9-10, its right half inside the rectangle
  WriteUtf8At(4, 19, "爱y", 14, 1);  // 爱 across 19-20, its right half outside
  ScrollUp({10, 2, 19, 4}, 1);
  for (int row = 2; row <= 4; ++row) EXPECT_TRUE(HalvesPaired(row));
  EXPECT_EQ(ScreenHarness::Utf8Text(2, 9, 3), "  x");  // the right half of 神 copied without its left: a space
  // 神 lost its right half to the copy, and 爱 came without its right half: spaces both.
  EXPECT_EQ(ScreenHarness::Utf8Text(3, 9, 12), std::string(12, ' '));
  EXPECT_EQ(ScreenHarness::Utf8Text(4, 9, 13), std::string(12, ' ') + "y");
}

TEST_F(ScreenCellsTest, ScreensThatShowTheSameAreEqual) {
  WriteUtf8At(1, 1, "e\u0301 神", 7, 0);
  const ScreenBuffer decomposed = TheScreen().image;
  TheScreen() = Screen{};
  WriteUtf8At(1, 1, "\u00E9 神", 7, 0);
  EXPECT_EQ(TheScreen().image, decomposed);
  WriteUtf8At(1, 1, "\u00E9 中", 7, 0);
  EXPECT_NE(TheScreen().image, decomposed);
  // A NUL byte always showed as a blank: a snapshot of it equals one of a space.
  TheScreen() = Screen{};
  WriteAt(2, 1, std::string(1, '\0'), 7, 0);
  EXPECT_EQ(TheScreen().image, BlankScreenBuffer());
}

TEST_F(ScreenCellsTest, TheInMemoryTerminalGivesRowsAsUtf8) {
  WriteUtf8At(1, 1, "Ἐν ἀρχῇ ἦν ὁ λόγος", 7, 0);
  WriteAt(2, 1, "\xDA\xC4\xBF", 7, 0);
  PresentScreen();
  EXPECT_EQ(harness.terminal.rowText(1), "Ἐν ἀρχῇ ἦν ὁ λόγος" + std::string(62, ' '));
  EXPECT_EQ(harness.terminal.rowText(2).substr(0, 9), "┌─┐");
}

}  // namespace
}  // namespace sd::test
