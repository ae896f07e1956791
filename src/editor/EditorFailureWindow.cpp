// The editor's failure window for commands that keep the document.
#include "editor/EditorFailureWindow.h"

#include "console/Console.h"
#include "console/SavedScreen.h"
#include "services/Failure.h"

namespace sd {

void ShowEditorFailure(SharedState& shared, int failureNumber, const std::string& name) {
  SavedScreen saved;
  const ColourScheme& c = shared.settings.colours;
  DrawWindow(15, 8, 65, 10, "", 2, 2, c.MenuBg, c.MenuFg);
  Beep();
  SetColours(c.MenuBg, c.MenuFg);
  const std::string message = failureNumber == FileNotFound
                                  ? "Cannot find file " + name
                                  : "  Error # " + std::string(" ") + std::to_string(failureNumber) + "  ";
  constexpr int MessageRow = 9, MessageColumn = 17;
  // A long name ends at the screen's edge rather than running on into the next row.
  WriteAt(MessageRow, MessageColumn, message.substr(0, ScreenColumns - MessageColumn + 1), c.MenuBg, c.MenuFg);
  WaitKey();
  saved.restore();
  SetColours(c.MenuFg, c.MenuBg);
}

}  // namespace sd
