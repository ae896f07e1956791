// The help index and the reference-list windows: where their texts stand, their frames and colours, and the key
// that closes the help index.
#include <gtest/gtest.h>

#include "editor/HelpWindows.h"
#include "harness/Harness.h"

namespace sd::test {
namespace {

// Every role its own colour, so a text in the wrong role shows.
ColourScheme DistinctColours() {
  ColourScheme colours;
  colours.MenuFg = 1;
  colours.MenuBg = 2;
  colours.Window1Fg = 3;
  colours.Window1Bg = 4;
  colours.Window2Fg = 5;
  colours.Window2Bg = 6;
  colours.FirstLetterFg = 12;
  return colours;
}

// A screen of '.' in 7 on 0 under the windows.
void FillScreen() {
  for (int row = 1; row <= ScreenRows; ++row) WriteAt(row, 1, std::string(ScreenColumns, '.'), 7, 0);
}

// A text expected at a row and column, both counted from 1. Its own length decides how many cells
// are compared.
struct Placed {
  int row, column;
  std::string text;
};

void ExpectTexts(const Screen& screen, std::initializer_list<Placed> texts) {
  for (const Placed& p : texts)
    EXPECT_EQ(ScreenHarness::TextOf(screen, p.row, p.column, static_cast<int>(p.text.size())), p.text)
        << "row " << p.row << " column " << p.column;
}

class HelpWindowsTest : public ::testing::Test {
 protected:
  ScreenHarness harness;
  ColourScheme colours = DistinctColours();
  // Handed to HelpIndex, which keeps the screen under its window in it.
  ScreenBuffer buffer = BlankScreenBuffer();
};

// A key with an extended code closes the index and comes back as that code, so F2 gives 60. Plain
// keys, Esc and Enter among them, give 0.
TEST_F(HelpWindowsTest, HelpIndexReturnsTheExtendedCodeOfTheClosingKeyAndRestoresTheScreen) {
  struct Case {
    Key key;
    int lastKey;
  } cases[] = {{"\x1b", 0}, {"\r", 0}, {"a", 0}, {ExtendedKey(60), 60}, {ExtendedKey(59), 59},
               {ExtendedKey(107), 107}, {ExtendedKey(72), 72}};
  for (const Case& c : cases) {
    FillScreen();
    // Taken before the key is queued and the window drawn; both the screen and the buffer must
    // equal it afterwards.
    const ScreenBuffer before = TheScreen().image;
    harness.terminal.press(c.key);
    EXPECT_EQ(HelpIndex(colours, buffer), c.lastKey);
    // Exactly one key is used up, so nothing typed later is swallowed.
    EXPECT_TRUE(harness.terminal.scriptEmpty());
    EXPECT_EQ(TheScreen().image, before);
    EXPECT_EQ(buffer, before);
  }
}

TEST_F(HelpWindowsTest, HelpIndexShowsTheBindingsInPairs) {
  FillScreen();
  harness.terminal.press("\x1b");
  HelpIndex(colours, buffer);
  // HelpIndex has already restored the screen when it returns, so the window is looked at as it
  // stood when its only key was read.
  const Screen& shown = harness.terminal.screensAtKeys.at(0);
  // Title in brackets directly after the top-left corner of the double frame.
  EXPECT_EQ(shown.character(4, 11), Cp437Glyph(201));
  ExpectTexts(shown, {{4, 12, "[ HELP INDEX ]"}});
  // The title's 14 characters fill columns 12 to 25, and the double line goes on at column 26.
  EXPECT_EQ(shown.character(4, 26), Cp437Glyph(205));
  ExpectTexts(shown, {{6, 16, "F1 = Help Index"},
                      {6, 44, "F2 = Search"},
                      {7, 16, "F3 = Insert Line"},
                      {18, 44, "Alt-F3=  Memory check"},
                      {19, 16, "Alt-F4= Miracle File"},
                      {19, 44, "Alt-F5= Parable File"},
                      {20, 16, "Alt-K = Split Line"},
                      {20, 44, "Alt-J = Join Next Line"},
                      {21, 16, "Alt-U = Undo"},
                      {21, 44, "Alt-R = Redo"},
                      {22, 32, "Press ESC to exit"}});
  const auto attr = [&](int row, int column) { return shown.attribute(row, column); };
  // The bindings stand in the first window's colours; the frame, the space around them and the
  // closing hint use the second's.
  EXPECT_EQ(attr(6, 16), MakeAttribute(colours.Window1Fg, colours.Window1Bg));
  EXPECT_EQ(attr(19, 44), MakeAttribute(colours.Window1Fg, colours.Window1Bg));
  EXPECT_EQ(attr(6, 15), MakeAttribute(colours.Window2Fg, colours.Window2Bg));
  EXPECT_EQ(attr(22, 32), MakeAttribute(colours.Window2Fg, colours.Window2Bg));
  EXPECT_EQ(attr(4, 11), MakeAttribute(colours.Window2Fg, colours.Window2Bg));
  // The shadow: two columns left of the window from its first interior row, and the row below it.
  EXPECT_EQ(ScreenHarness::TextOf(shown, 5, 9, 2), "  ");
  // The shadow starts one row below the top edge, so the filling still shows beside the title.
  EXPECT_EQ(ScreenHarness::TextOf(shown, 4, 9, 2), "..");
  EXPECT_EQ(ScreenHarness::TextOf(shown, 24, 9, 60), std::string(60, ' '));
  // The console's current colours must be back at the menu's, or the next text written without
  // colours of its own would take the window's.
  EXPECT_EQ(std::pair(shown.foreground, shown.background), std::pair(colours.MenuFg, colours.MenuBg));
}

// Three miracles stand on each row, numbered across: row 7 starts with 1, row 9 with 7 and row 18
// with 34. One-digit numbers start a column further right, which puts the periods under each other
// in column 7.
TEST_F(HelpWindowsTest, MiraclesWindowLinesUpTheNumbers) {
  FillScreen();
  MiraclesWindow(colours);
  // This window waits for no key, so it is still on the screen after the call.
  const Screen& screen = TheScreen();
  EXPECT_EQ(screen.character(3, 3), Cp437Glyph(201));
  ExpectTexts(screen, {{3, 4, "[MIRACLES OF CHRIST]"},
                       {5, 6, " The Gospels record 35 miracles performed by Christ.  They are:"},
                       {7, 6, "1. Water to wine        2. Nobleman's son"},
                       {9, 6, "7. Cleansing a leper"},
                       {10, 5, "10. Centurion servant"},
                       {18, 5, "34. Malchus' ear        35. 2nd catch of fish"},
                       {23, 5, "mark what you want to print and then Alt-P to print block."}});
  for (int row = 7; row <= 18; ++row) EXPECT_EQ(screen.character(row, 7), '.') << row;
  // Empty rows above and below the list must be blanked across the whole inside, columns 4 to 77,
  // or the filling would show through.
  for (int row : {6, 19}) EXPECT_EQ(ScreenHarness::TextOf(screen, row, 4, 74), std::string(74, ' ')) << row;
  // The colours here are fixed numbers and not the scheme's: 10 for frame and inside, 15 for the
  // text, both on 0.
  EXPECT_EQ(screen.attribute(3, 3), MakeAttribute(10, 0));
  EXPECT_EQ(screen.attribute(10, 5), MakeAttribute(15, 0));
  EXPECT_EQ(screen.attribute(10, 4), MakeAttribute(10, 0));
  // No shadow: the cells left of and below the frame keep what was there.
  EXPECT_EQ(screen.character(10, 2), '.');
  EXPECT_EQ(ScreenHarness::TextOf(screen, 25, 1, 80), std::string(80, '.'));
  EXPECT_EQ(std::pair(screen.foreground, screen.background), std::pair(colours.MenuFg, colours.MenuBg));
}

// Two parables stand on each row, so row 4 starts with 1 and row 18 with 29. The periods line up
// in column 14, because " 1." is padded to the width of "29.".
TEST_F(HelpWindowsTest, ParablesWindowLinesUpThePeriods) {
  FillScreen();
  ParablesWindow(colours);
  const Screen& screen = TheScreen();
  ExpectTexts(screen, {{3, 4, "[PARABLES OF CHRIST]"},
                       {4, 12, " 1.  Sower of Seeds"},
                       {18, 12, "29.  Pharisee & Publican        30.  The Mina's"},
                       {20, 6, "You may scroll through this file or to locate a specific parable"},
                       {23, 6, "to mark what you want to print and then Alt-P to print block."}});
  for (int row = 4; row <= 18; ++row) EXPECT_EQ(screen.character(row, 14), '.') << row;
  EXPECT_EQ(ScreenHarness::TextOf(screen, 19, 4, 74), std::string(74, ' '));
  // The frame is 14 here, where the miracles' window has 10; the text is 15 in both.
  EXPECT_EQ(screen.attribute(3, 3), MakeAttribute(14, 0));
  EXPECT_EQ(screen.attribute(4, 12), MakeAttribute(15, 0));
  EXPECT_EQ(std::pair(screen.foreground, screen.background), std::pair(colours.MenuFg, colours.MenuBg));
}

}  // namespace
}  // namespace sd::test
