// The menu bar.
#include "common/MenuBar.h"

#include "console/Console.h"

namespace sd {

// Writes the whole bar line first, then paints the hot letters over it; the reverse order would
// wipe them out.
void RedrawMenuBar(const SharedState& shared) {
  const ColourScheme& c = shared.settings.colours;
  WriteAt(1, 1, shared.menuBarLine, c.MenuFg, c.MenuBg);
  // Two characters cover the leading space and the letter: " File " at 14 recolours columns 14-15.
  for (int menu = 0; menu < MenuCount; ++menu)
    WriteAt(1, MenuTitleColumns[menu], shared.menuTitles[menu].substr(0, 2), c.FirstLetterFg, c.MenuBg);
}

}  // namespace sd
