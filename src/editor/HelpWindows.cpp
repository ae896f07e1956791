// The help index and the reference-list windows.
#include "editor/HelpWindows.h"

#include <array>

#include "console/Console.h"
#include "console/SavedScreen.h"
#include "editor/EditorTexts.h"

namespace sd {

namespace {

// Help index: interior columns 12-69, rows 5-22; the pairs of entries on rows 6-21.
constexpr int HelpLeft = 12, HelpTop = 5, HelpRight = 69, HelpBottom = 22;
constexpr int HelpFirstRow = 6, HelpLeftColumn = 16, HelpRightColumn = 44;
constexpr int HelpExitRow = 22, HelpExitColumn = 32;

// Both list windows: interior columns 4-77, rows 4-23, white text on black.
constexpr int ListLeft = 4, ListTop = 4, ListRight = 77, ListBottom = 23;
constexpr int ListTextFg = 15, ListBg = 0;
constexpr int MiraclesFrameFg = 10, ParablesFrameFg = 14;

// A run of list texts (1-based, first to last) written one per row from `row` on at `column`.
struct TextRun {
  int first, last, row, column;
};
// The one-digit miracle entries stand one column further right, so their periods line up with the others.
constexpr std::array<TextRun, 2> MiraclesLayout{{{1, 5, 5, 6}, {6, 19, 10, 5}}};
// The numbered parables from row 4, the note from row 20 (row 19 stays blank).
constexpr std::array<TextRun, 2> ParablesLayout{{{1, 15, 4, 12}, {16, 19, 20, 6}}};

void ListWindow(const ColourScheme& colours, std::string_view title, int frameForeground,
                const std::array<std::string_view, ReferenceListCount>& texts, const std::array<TextRun, 2>& layout) {
  DrawWindow({ListLeft, ListTop, ListRight, ListBottom}, {FrameStyle::Double, WindowOptions::Plain, frameForeground, ListBg},
             title);
  for (const TextRun& run : layout)
    for (int n = run.first; n <= run.last; ++n)
      WriteAt(run.row + (n - run.first), run.column, texts[n - 1], ListTextFg, ListBg);
  SetColours(colours.MenuFg, colours.MenuBg);
}

}  // namespace

int HelpIndex(const ColourScheme& colours, ScreenBuffer& screenBuffer) {
  const SavedScreen under(screenBuffer);
  DrawWindow({HelpLeft, HelpTop, HelpRight, HelpBottom},
             {FrameStyle::Double, WindowOptions::Shadowed, colours.Window2Fg, colours.Window2Bg}, " HELP INDEX ");
  for (int pair = 0; pair < EditorHelpCount / 2; ++pair) {
    WriteAt(HelpFirstRow + pair, HelpLeftColumn, EditorHelpTable[2 * pair], colours.Window1Fg, colours.Window1Bg);
    WriteAt(HelpFirstRow + pair, HelpRightColumn, EditorHelpTable[2 * pair + 1], colours.Window1Fg,
            colours.Window1Bg);
  }
  WriteAt(HelpExitRow, HelpExitColumn, "Press ESC to exit", colours.Window2Fg, colours.Window2Bg);
  SetColours(colours.MenuFg, colours.MenuBg);
  const Key key = WaitKey();
  return IsExtended(key) ? ExtendedCode(key) : 0;
}

void MiraclesWindow(const ColourScheme& colours) {
  ListWindow(colours, "MIRACLES OF CHRIST", MiraclesFrameFg, MiraclesList, MiraclesLayout);
}

void ParablesWindow(const ColourScheme& colours) {
  ListWindow(colours, "PARABLES OF CHRIST", ParablesFrameFg, ParablesList, ParablesLayout);
}

}  // namespace sd
