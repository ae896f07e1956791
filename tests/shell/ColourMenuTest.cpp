// The colour option menu: the sample screen, the value cycles, refused keys and saving on Esc.
#include <gtest/gtest.h>

#include <algorithm>

#include "harness/Harness.h"
#include "shell/ColourMenu.h"
#include "common/ConfigFile.h"
#include "common/FixedTexts.h"
#include "shell/MainScreen.h"

namespace sd::test {
namespace {

// Extended key codes for press(), while plain characters go through type(). F1 to F10 run without
// a gap from 59 to 68, which lets a test walk the keys with a simple loop.
enum : int { F1 = 59, F2 = 60, F9 = 67, F10 = 68, Home = 71 };

// Each test scripts its keys first, then calls Run(), then compares the screens recorded at the
// key reads and the settings left in state. Esc has to be the last key scripted, since it is what
// ends the menu.
class ColourMenuTest : public ::testing::Test {
 protected:
  // The texts go into state before the main screen is drawn, and the drawing comes before the
  // save, so that ScreenBuffer1 holds a finished main screen when the menu opens.
  ColourMenuTest() {
    std::copy(MenuTitleTexts.begin(), MenuTitleTexts.end(), state.menuTitles.begin());
    state.menuBarLine = MenuBarText;
    DrawMainScreen(state);
    SaveScreen(state.ScreenBuffer1);
  }
  // An empty script afterwards shows that the menu read the keys up to and including Esc and did
  // not return early.
  Next Run() {
    const Next next = ShowColourMenu(state);
    EXPECT_TRUE(harness.terminal.scriptEmpty());
    return next;
  }
  // Index 0 is the screen before the first key takes effect; index n shows the result of the first
  // n keys.
  const Screen& AtKey(std::size_t index) const { return harness.terminal.screensAtKeys.at(index); }
  // Declared before state, so it is constructed first and destroyed last; both exist by the time
  // the constructor body draws.
  ScreenHarness harness;
  ProgramState state;
};

TEST(ColourMenuCycles, ColoursWrapAtSixteenAndThePatternWalksItsRing) {
  EXPECT_EQ(NextColour(0), 1);
  EXPECT_EQ(NextColour(14), 15);
  EXPECT_EQ(NextColour(15), 0);
  std::vector<int> ring{176};
  for (int i = 0; i < 5; ++i) ring.push_back(NextPatternChar(ring.back()));
  // Five steps lead from light shade through the block (219) and the blank (32) back to 176.
  EXPECT_EQ(ring, (std::vector<int>{176, 177, 178, 219, 32, 176}));
  // Characters off the ring (from a hand-edited file) step on by one and stay a byte.
  EXPECT_EQ(NextPatternChar(100), 101);
  EXPECT_EQ(NextPatternChar(255), 0);
}

TEST_F(ColourMenuTest, SampleScreenShowsEveryColourRole) {
  state.settings.colours = BuiltInScheme(3);  // 1 11 0 3 15 3 15 1 12 177
  harness.terminal.type("\x1b");
  Run();
  const Screen& sample = AtKey(0);
  const auto text = [&](int row, int column, int length) { return ScreenHarness::TextOf(sample, row, column, length); };
  EXPECT_EQ(ScreenHarness::RowOf(sample, 1), std::string(MenuBarText));
  EXPECT_EQ(sample.attribute(1, 1), MakeAttribute(1, 11));
  EXPECT_EQ(sample.attribute(1, 6), MakeAttribute(15, 11));  // hot letter S
  // These rows are read at columns 1 and 2, left of the window's frame at column 3, so the pattern
  // shows there even on rows 3 and 20. 0xB1 is the scheme's 177.
  for (int row : {2, 3, 20, 21, 24})
    EXPECT_EQ(ScreenHarness::RowOf(sample, row).substr(0, 2), "\xB1\xB1") << row;
  EXPECT_EQ(sample.attribute(2, 1), MakeAttribute(1, 12));
  EXPECT_EQ(sample.character(21, 40), Cp437Glyph(177));
  // The lesson window: double frame with its title, window colour two.
  EXPECT_EQ(text(3, 3, 16), "\xC9[Lesson Window]");
  EXPECT_EQ(sample.character(3, 78), Cp437Glyph(0xBB));
  EXPECT_EQ(sample.character(20, 3), Cp437Glyph(0xC8));
  EXPECT_EQ(sample.attribute(10, 4), MakeAttribute(15, 3));
  EXPECT_EQ(text(5, 33, 10), "COLOR MENU");
  EXPECT_EQ(sample.attribute(5, 33), MakeAttribute(0, 3));
  // Ten fields fill rows 7 to 16. The lines for F1 to F4 use window colour one (0 on 3), the
  // remaining six window colour two (15 on 3).
  for (int i = 0; i < ColourScheme::FieldCount; ++i) {
    const int row = 7 + i;
    EXPECT_EQ(text(row, 20, static_cast<int>(ColourMenuKeyTexts[i].size())), std::string(ColourMenuKeyTexts[i]));
    EXPECT_EQ(sample.attribute(row, 20), i < 4 ? MakeAttribute(0, 3) : MakeAttribute(15, 3)) << row;
  }
  EXPECT_EQ(text(7, 20, 39), "Press F1 to change menu line foreground");
  EXPECT_EQ(text(16, 20, 38), "Press F10 to toggle background pattern");
  EXPECT_EQ(text(18, 22, 33), "Press Esc key to end color option");
  EXPECT_EQ(sample.attribute(18, 22), MakeAttribute(15, 3));
  // The bottom line: blanks in the menu colours with the reversed label.
  EXPECT_EQ(ScreenHarness::RowOf(sample, 25),
            std::string(29, ' ') + " Bottom line information " + std::string(26, ' '));
  EXPECT_EQ(sample.attribute(25, 1), MakeAttribute(1, 11));
  // The label follows 29 blanks and is 25 characters long, so it covers columns 30 to 54; column
  // 55 is back in the menu colours.
  EXPECT_EQ(sample.attribute(25, 30), MakeAttribute(11, 1));
  EXPECT_EQ(sample.attribute(25, 55), MakeAttribute(1, 11));
}

TEST_F(ColourMenuTest, F10FromTheBlockGoesBlankThenLightShade) {
  state.settings.colours.PatternChar = 219;
  harness.terminal.press(F10);
  harness.terminal.press(F10);
  harness.terminal.type("\x1b");
  Run();
  EXPECT_EQ(AtKey(0).character(2, 1), Cp437Glyph(219));
  EXPECT_EQ(AtKey(1).character(2, 1), ' ');
  EXPECT_EQ(AtKey(1).character(25, 1), ' ');
  EXPECT_EQ(AtKey(2).character(2, 1), Cp437Glyph(176));
  // Row 24, column 80 is the pattern's last cell, just above the bottom line, so the redraw must
  // reach the far corner.
  EXPECT_EQ(AtKey(2).character(24, 80), Cp437Glyph(176));
  EXPECT_EQ(state.settings.colours.PatternChar, 176);
}

TEST_F(ColourMenuTest, SixteenPressesOfF2BringTheMenuBackgroundBack) {
  state.settings.colours = BuiltInScheme(2);  // MenuBg 4
  for (int i = 0; i < 16; ++i) harness.terminal.press(F2);
  harness.terminal.type("\x1b");
  Run();
  EXPECT_EQ(state.settings.colours, BuiltInScheme(2));
  EXPECT_EQ(AttributeBackground(AtKey(1).attribute(1, 1)), 5);  // redrawn after the first press
  // The bottom label is reversed, so the new menu background appears there as its foreground.
  EXPECT_EQ(AttributeForeground(AtKey(1).attribute(25, 30)), 5);
  // Backgrounds 8-15 show as their dark partner.
  EXPECT_EQ(AttributeBackground(AtKey(4).attribute(1, 1)), 0);  // value 8
  // 4 plus 16 presses wraps to 4 again.
  EXPECT_EQ(AttributeBackground(AtKey(16).attribute(1, 1)), 4);
}

TEST_F(ColourMenuTest, EachFunctionKeyChangesItsOwnValue) {
  for (int key = F1; key <= F9; ++key) harness.terminal.press(key);
  harness.terminal.type("\x1b");
  Run();
  const ColourScheme before = BuiltInScheme(1);  // 7 0 15 0 2 0 10 8 0 219
  // The last field, PatternChar, is left out: F10 is not pressed, so it must still be 219. A key
  // wired to a neighbour's field would leave one value a step short and another a step too far.
  for (int i = 0; i < ColourScheme::FieldCount - 1; ++i)
    EXPECT_EQ(state.settings.colours.field(i), NextColour(before.field(i))) << i;
  EXPECT_EQ(state.settings.colours.PatternChar, 219);
}

TEST_F(ColourMenuTest, LettersBeepAndOtherExtendedKeysAreIgnored) {
  harness.terminal.type("a");
  harness.terminal.press(Home);
  harness.terminal.press(dos::F11);
  harness.terminal.type("\r");
  harness.terminal.type("\x1b");
  Run();
  EXPECT_EQ(harness.Beeps(), 2);  // "a" and Enter
  // Counting all sounds as well shows that Home and F11 made none of any kind.
  EXPECT_EQ(harness.terminal.sounds.size(), 2u);
  // Five keys give screens 0 to 4; the refused keys must leave the picture identical.
  for (std::size_t i = 1; i < 5; ++i) EXPECT_EQ(AtKey(i).image, AtKey(0).image) << i;
  EXPECT_EQ(state.settings.colours, BuiltInScheme(1));
}

TEST_F(ColourMenuTest, EscSavesTheChangedColoursAndLeadsToTheMainScreen) {
  harness.terminal.press(F9);
  harness.terminal.press(F10);
  harness.terminal.type("\x1b");
  const Next next = Run();
  EXPECT_EQ(next.place, Place::MainScreen);
  EXPECT_EQ(state.settings.colours.PatternBg, 1);
  // Scheme 1 starts with pattern background 0 and character 219, so one press each gives 1 and 32.
  EXPECT_EQ(state.settings.colours.PatternChar, 32);
  EXPECT_EQ(ReadFile("SEARCH.CFG"), FormatConfig(state.settings));
  // A fresh Settings object makes the comparison depend on what the file holds, not on state.
  Settings reread;
  ParseConfig(ReadFile("SEARCH.CFG"), reread);
  EXPECT_EQ(reread.colours, state.settings.colours);
  // The main screen drawn next shows them.
  DrawMainScreen(state);
  // The pattern keeps its foreground 8 and takes the new background 1.
  EXPECT_EQ(ScreenHarness::Attr(12, 40), MakeAttribute(8, 1));
  EXPECT_EQ(TheScreen().character(12, 40), ' ');
}

}  // namespace
}  // namespace sd::test
