// The editor's failure window for commands that keep the document.
#include "editor/EditorFailureWindow.h"

#include "console/Console.h"
#include "services/Failure.h"

namespace sd {

namespace {

constexpr int DoubleFrame = 2, WithShadow = 2;
constexpr int MessageRow = 9, MessageColumn = 17;

std::string FailureMessage(int failureNumber, const std::string& name) {
  if (failureNumber == FileNotFound) return "Cannot find file " + name;
  return "  Error # " + std::string(" ") + std::to_string(failureNumber) + "  ";
}

}  // namespace

void ShowEditorFailure(SharedState& shared, int failureNumber, const std::string& name) {
  const ColourScheme& c = shared.settings.colours;
  SaveScreen(shared.ScreenBuffer2);
  DrawWindow(15, 8, 65, 10, "", DoubleFrame, WithShadow, c.MenuBg, c.MenuFg);
  Beep();
  SetColours(c.MenuBg, c.MenuFg);
  // A long name (a path) ends at the screen's edge rather than running on into the next row.
  const std::string message = FailureMessage(failureNumber, name).substr(0, ScreenColumns - MessageColumn + 1);
  WriteAt(MessageRow, MessageColumn, message, c.MenuBg, c.MenuFg);
  WaitKey();
  RestoreScreen(shared.ScreenBuffer2);
  SetColours(c.MenuFg, c.MenuBg);
}

}  // namespace sd
