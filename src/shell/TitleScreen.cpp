// The title screen and program menu.
#include "shell/TitleScreen.h"

#include <cstdio>

#include "console/Console.h"
#include "console/Keys.h"
#include "console/SavedScreen.h"
#include "services/Processes.h"
#include "shell/MainScreen.h"
#include "shell/Startup.h"

namespace sd {

namespace {

// The clock shows minutes: looking once a second shows a new minute soon enough, and an idle title screen
// costs one wake-up a second.
constexpr int ClockPollMilliseconds = 1000;

// Only the last two digits are kept, so a year of 1990 gives "90" and a minute of 5 gives "05".
std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

// The blank that ends the suffix wipes out a longer time before it: when "12:59pm " gives way to
// "1:00pm ", the text is one column shorter and that blank lands on the old "m" in column 73.
void WriteClock(const ColourScheme& c, const LocalTime& now) {
  const ClockText clock = TwelveHourClock(now);
  WriteAt(4, 66, " " + clock.time + clock.suffix, c.MenuFg, c.MenuBg);
}

}  // namespace

// Hours up to 12 have two digits, afternoon hours from 13 on have no leading zero: 9:15 gives
// "09:15", 13:05 gives "1:05". Midnight shows as 12 with "am ", noon as 12 with "pm ".
ClockText TwelveHourClock(const LocalTime& time) {
  const int hour = time.hour;
  ClockText text;
  text.suffix = hour >= 12 ? "pm " : "am ";
  std::string shown;
  if (hour == 0)
    shown = "12";
  else if (hour >= 13)
    shown = std::to_string(hour - 12);
  else
    shown = TwoDigits(hour);
  text.time = shown + ":" + TwoDigits(time.minute);
  return text;
}

std::string DateText(const LocalTime& time) {
  return TwoDigits(time.month) + "-" + TwoDigits(time.day) + "-" + TwoDigits(time.year);
}

// Paints from back to front: every cell of the screen first, then the windows over it, each
// followed by its texts. Window corners are given as left, top, right, bottom, whereas WriteAt
// takes the row before the column.
void DrawTitleScreen(const ProgramState& state) {
  const ColourScheme& c = state.settings.colours;
  Screen& screen = TheScreen();
  const std::uint8_t menuAttr = MakeAttribute(c.MenuFg, c.MenuBg);
  const std::uint8_t patternAttr = MakeAttribute(c.PatternFg, c.PatternBg);
  for (int row = 1; row <= ScreenRows; ++row)
    for (int column = 1; column <= ScreenColumns; ++column) {
      // The pattern leaves row 1 and columns 1 and 2 as a blank border in the menu colours,
      // likewise whatever lies beyond row 24 and column 78.
      const bool pattern = row >= 2 && row <= 24 && column >= 3 && column <= 78;
      screen.put(row, column, pattern ? static_cast<std::uint8_t>(c.PatternChar) : ' ',
                 pattern ? patternAttr : menuAttr);
    }

  // Title block with its cross.
  DrawWindow({9, 4, 32, 16}, {FrameStyle::Double, WindowOptions::Shadowed, c.MenuFg, c.MenuBg});
  // In code page 437 0xDB is a full block and 0xDF an upper half block: four rows of column 12
  // make the upright, and the pairs at columns 10 and 13 of row 5 the arms.
  for (int row = 4; row <= 7; ++row) WriteAt(row, 12, "\xDB", c.FirstLetterFg, c.MenuBg);
  WriteAt(5, 10, "\xDF\xDF", c.FirstLetterFg, c.MenuBg);
  WriteAt(5, 13, "\xDF\xDF", c.FirstLetterFg, c.MenuBg);
  DrawWindow({18, 6, 30, 6}, {FrameStyle::Single, WindowOptions::Plain, c.MenuFg, c.MenuBg});
  WriteAt(6, 19, "SCROLL-DESK", c.MenuFg, c.MenuBg);
  WriteAt(9, 17, "KING", c.FirstLetterFg, c.MenuBg);
  WriteAt(10, 19, "JAMES", c.FirstLetterFg, c.MenuBg);
  WriteAt(11, 21, "VERSION ", c.FirstLetterFg, c.MenuBg);
  WriteAt(14, 11, MakerNotice, c.MenuFg, c.MenuBg);
  WriteAt(15, 13, "   Version 5.0   ", c.MenuFg, c.MenuBg);

  // Date and time bar.
  const LocalTime now = TheConsole().clock->now();
  // The menu colours are swapped for the bar and its labels; the date and the time keep the normal
  // order and so stand out as fields.
  DrawWindow({39, 4, 75, 4}, {FrameStyle::Double, WindowOptions::Shadowed, c.MenuBg, c.MenuFg});
  WriteAt(4, 40, "Date: ", c.MenuBg, c.MenuFg);
  WriteAt(4, 46, " " + DateText(now) + " ", c.MenuFg, c.MenuBg);
  WriteAt(4, 60, "Time: ", c.MenuBg, c.MenuFg);
  WriteClock(c, now);

  // Program menu.
  DrawWindow({40, 9, 74, 21}, {FrameStyle::DoubleSides, WindowOptions::Shadowed, c.Window1Fg, c.Window1Bg});
  WriteAt(8, 48, "\xB4 SCROLL-DESK 5.0 \xC3", c.Window1Fg, c.Window1Bg);
  // Entries take every second row from row 10, so the sixth stands on row 20, within the window's
  // last row of 21. A longer menu needs a taller window.
  for (int i = 0; i < ProgramMenuCount; ++i) WriteAt(10 + 2 * i, 45, ProgramMenuEntries[i], c.Window2Fg, c.Window2Bg);
  WriteAt(21, 11, " Press menu number \x1A ", c.MenuBg, c.MenuFg);
  WriteAt(22, 11, " for program choice. ", c.MenuBg, c.MenuFg);
}

namespace {

// "Do you want to quit? (Y/N)" in a window of the given foreground on the menu background.
bool AskToQuit(ProgramState& state, int foreground) {
  const int background = state.settings.colours.MenuBg;
  // Leaving by the refusal below puts the covered screen back when this object is destroyed; only
  // keep() prevents that.
  SavedScreen under(state.ScreenBuffer1);
  DrawWindow({25, 8, 54, 10}, {FrameStyle::Double, WindowOptions::Shadowed, foreground, background});
  WriteAt(9, 27, "Do you want to quit? (Y/N)", foreground, background);
  const Key answer = WaitKey();
  // One key decides, without Enter: whatever is not Y or y, Escape included, counts as no.
  if (answer != "Y" && answer != "y") return false;
  under.keep();  // the question stays up while the program ends
  return true;
}

}  // namespace

bool ConfirmQuitOnTitleScreen(ProgramState& state) { return AskToQuit(state, state.settings.colours.FirstLetterFg); }

// The menu bar is redrawn before the question opens, so the question is drawn over an up-to-date
// bar.
bool ConfirmQuitInSearchProgram(ProgramState& state) {
  RedrawMenuBar(state);
  return AskToQuit(state, state.settings.colours.MenuFg);
}

// Loops until a choice leads elsewhere. The flag "X" skips the screen altogether, whether it came
// from the command line or from menu choice 1, which sets it.
Next ShowTitleScreen(ProgramState& state) {
  Settings& settings = state.settings;
  if (settings.startFlag == "X") return {Place::MainScreen};
  const ColourScheme& c = settings.colours;
  DrawTitleScreen(state);
  // Taken once the title screen is complete, since the quit question and the release date window
  // both work with this buffer.
  SaveScreen(state.ScreenBuffer1);

  for (;;) {
    Key key;
    // An empty key means the second passed without a press. The clock is rewritten on each pass,
    // also on the one that brings a key.
    do {
      key = ReadKeyWithin(ClockPollMilliseconds);
      WriteClock(c, TheConsole().clock->now());
    } while (key.empty());

    // Escape is turned into menu choice 6, so it asks the quit question like the menu entry;
    // Alt+F1 below leaves without asking.
    if (key == EscapeKey) key = "6";
    if (ExtendedCode(key) == dos::AltF1) return ProgramExit(state);
    if (ExtendedCode(key) == dos::AltZ) {
      // Lives until the continue ends this block, so the date window is removed after its three
      // seconds. The clock is not updated during that wait.
      const SavedScreen under(state.ScreenBuffer1);
      DrawWindow({50, 10, 70, 12}, {FrameStyle::Double, WindowOptions::Shadowed, c.FirstLetterFg, c.MenuBg});
      WriteAt(11, 54, ReleaseDate, c.MenuFg, c.MenuBg);
      WaitSeconds(3);
      continue;
    }
    const char choice = AsciiOfKey(key);
    switch (choice) {
      case '1':
        // Remembered in the settings, so a later return to this function goes straight to the main
        // screen.
        settings.startFlag = "X";
        return {Place::MainScreen};
      case '2':
        return {Place::Editor, 0, ""};
      case '3':
      case '4':
      case '5':
      {
        static constexpr const char* Loading = "    Loading Program. . .    ";
        DrawWindow({42, 10, 72, 20}, {FrameStyle::Blank, WindowOptions::Plain, 0, 0});
        WriteAt(15, 44, Loading, 31, 0);
        // The notice has to be on the terminal before the launch hands over. Choices '3' to '5'
        // select entries 0 to 2 of the companion table.
        PresentScreen();
        // The notice stays in sight on the terminal until the companion program draws its own screen.
        LaunchInPlace(CompanionPrograms[choice - '3'], {15, 44, Loading});
      }
      case '6':
        // After a no, the break leads back to waiting for a key, with the title screen still in
        // place.
        if (ConfirmQuitOnTitleScreen(state)) return ProgramExit(state);
        break;
      default:
        Beep();
    }
  }
}

}  // namespace sd
