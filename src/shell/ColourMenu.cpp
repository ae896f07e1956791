// The colour option menu.
#include "shell/ColourMenu.h"

#include <string>

#include "console/Console.h"
#include "console/Keys.h"
#include "common/ConfigFile.h"
#include "shell/MainScreen.h"

namespace sd {

// Turns function keys into single steps of the colour scheme and redraws the whole sample after
// each step. ShowColourMenu maps the key to a field index, steps that field in the program's live
// settings through NextColour or NextPatternChar, and DrawColourSample reads the same settings
// back. The texts here are indexed by field, so their order must match that of the scheme's
// fields. The loop ends only on Esc, and the settings are saved there, not at each change.
const std::array<std::string_view, ColourScheme::FieldCount> ColourMenuKeyTexts{
    "Press F1 to change menu line foreground",
    "Press F2 to change menu line background",
    "Press F3 to change window color one foreground",
    "Press F4 to change window color one background",
    "Press F5 to change window color two foreground",
    "Press F6 to change window color two background",
    "Press F7 to change first letter color foreground",
    "Press F8 to change color one background",
    "Press F9 to change color two background",
    "Press F10 to toggle background pattern",
};

namespace {

// The pattern must stay the last field: this index alone decides that a value steps as a
// character, not as a colour.
constexpr int PatternField = ColourScheme::FieldCount - 1;
// The first four texts stand in window colour one, the rest in window colour two, one row each from row 7.
constexpr int WindowOneTexts = 4;
constexpr int FirstTextRow = 7;
constexpr int TextColumn = 20;

}  // namespace

// A value above 15 also goes to 0, so an out-of-range colour comes back into range at one key
// press.
int NextColour(int colour) { return colour + 1 > 15 ? 0 : colour + 1; }

// The tests run in order on the stepped value: 178 gives 179 and so 219, 219 gives 220 and so 32,
// 32 gives 33 and so 176. A value outside the cycle climbs by one until it joins it, as 100 does
// at 176.
int NextPatternChar(int character) {
  int next = character + 1;
  if (next == 179) next = 219;
  if (next == 220) next = 32;
  if (next == 33) next = 176;
  // A hand-edited file may hold any byte; the pattern stays a byte.
  return next > 255 ? 0 : next;
}

void DrawColourSample(const ProgramState& state) {
  const ColourScheme& c = state.settings.colours;
  RedrawMenuBar(state);
  // The pattern goes down first, since the window, the texts and the bottom line are written over
  // it.
  for (int row = 2; row <= 25; ++row)
    WriteAt(row, 1, std::string(ScreenColumns, static_cast<char>(c.PatternChar)), c.PatternFg, c.PatternBg);
  DrawWindow({4, 4, 77, 19}, {FrameStyle::Double, WindowOptions::Plain, c.Window2Fg, c.Window2Bg}, "Lesson Window");
  WriteAt(5, 33, "COLOR MENU", c.Window1Fg, c.Window1Bg);
  for (int i = 0; i < ColourScheme::FieldCount; ++i) {
    const bool windowOne = i < WindowOneTexts;
    WriteAt(FirstTextRow + i, TextColumn, ColourMenuKeyTexts[i], windowOne ? c.Window1Fg : c.Window2Fg,
            windowOne ? c.Window1Bg : c.Window2Bg);
  }
  WriteAt(18, 22, "Press Esc key to end color option", c.Window2Fg, c.Window2Bg);
  WriteAt(25, 1, std::string(ScreenColumns, ' '), c.MenuFg, c.MenuBg);
  WriteAt(25, 30, " Bottom line information ", c.MenuBg, c.MenuFg);
}

Next ShowColourMenu(ProgramState& state) {
  ColourScheme& colours = state.settings.colours;
  ShowCursor(false);
  DrawColourSample(state);
  for (;;) {
    const Key key = WaitKey();
    if (!IsExtended(key)) {
      if (key == EscapeKey) break;
      Beep();
      continue;
    }
    const int code = ExtendedCode(key);
    // This range check keeps the index below within 0 to 9; other extended keys are ignored
    // without a beep.
    if (code < dos::F1 || code > dos::F10) continue;
    const int field = code - dos::F1;
    int& value = colours.field(field);
    value = field == PatternField ? NextPatternChar(value) : NextColour(value);
    DrawColourSample(state);
  }
  SaveSettings(state.settings);
  return {Place::MainScreen};
}

}  // namespace sd
