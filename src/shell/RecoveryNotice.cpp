// The window that names the recovery copies.
#include "shell/RecoveryNotice.h"

#include <algorithm>

#include "console/Console.h"
#include "console/Windows.h"

namespace sd {

namespace {

// Gathers the path rows first, because their number decides the height of the window, then draws
// it and waits for a key. Copies are taken in the order given and shown whole or not at all; the
// first that does not fit ends the list, and it and those after it appear only as a count.
constexpr int Left = 5, Right = 76, Top = 5;         // the window's interior
constexpr int TextColumn = Left + 1;
// 76 - 5 - 1 = 70 columns, 6 to 75, which leaves one blank column at each side.
constexpr int TextWidth = Right - Left - 1;
constexpr int MostPathRows = 12;

// The path in pieces of the text width.
std::vector<std::string> Rows(const std::string& path) {
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < path.size(); at += TextWidth) rows.push_back(path.substr(at, TextWidth));
  return rows;
}

}  // namespace

void ShowRecoveryNotice(SharedState& state, const std::vector<std::string>& copies) {
  if (copies.empty()) return;
  std::vector<std::string> pathRows;
  std::size_t shown = 0;
  for (const std::string& copy : copies) {
    const std::vector<std::string> rows = Rows(copy);
    // The last row is kept for the count of the copies not shown.
    const int room = MostPathRows - (shown + 1 < copies.size() ? 1 : 0);
    // With four paths of 4 rows each, the third would make 12 against a room of 11, so two are
    // shown and "and 2 more" follows. With three paths the last may use all 12.
    if (static_cast<int>(pathRows.size() + rows.size()) > room) break;
    pathRows.insert(pathRows.end(), rows.begin(), rows.end());
    ++shown;
  }
  if (shown < copies.size()) pathRows.push_back("and " + std::to_string(copies.size() - shown) + " more");

  const ColourScheme& c = state.settings.colours;
  const int bottom = Top + 4 + static_cast<int>(pathRows.size());
  DrawWindow({Left, Top, Right, bottom}, {FrameStyle::Double, WindowOptions::Shadowed, c.MenuBg, c.MenuFg});
  Beep();
  WriteAt(Top + 1, TextColumn,
          copies.size() == 1 ? "A SAVE WAS CUT SHORT.  THE OLD TEXT OF THE FILE IS KEPT IN:"
                             : "SAVES WERE CUT SHORT.  THE OLD TEXTS OF THE FILES ARE KEPT IN:",
          c.MenuBg, c.MenuFg);
  int row = Top + 2;
  for (const std::string& text : pathRows) WriteAt(row++, TextColumn, text, c.MenuBg, c.MenuFg);
  WriteAt(bottom - 1, TextColumn, "Remove a copy once the file is as it should be.  Press any key.", c.MenuBg,
          c.MenuFg);
  WaitKey();
}

}  // namespace sd
