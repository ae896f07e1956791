// The editor's failure window for commands that keep the document.
#include "editor/EditorFailureWindow.h"

#include "console/Console.h"
#include "services/Failure.h"
#include "services/Text.h"

namespace sd {

namespace {

constexpr int MessageRow = 9, MessageColumn = 17;

}  // namespace

std::string EditorFailureMessage(int failureNumber, const std::string& name) {
  if (failureNumber == FileNotFound) return "Cannot find file " + name;
  return "  Error # " + FormatNumber(failureNumber) + "  ";
}

void DrawEditorFailure(SharedState& shared, const std::string& message) {
  const ColourScheme& c = shared.settings.colours;
  SaveScreen(shared.ScreenBuffer2);
  DrawWindow({15, 8, 65, 10}, {FrameStyle::Double, WindowOptions::Shadowed, c.MenuBg, c.MenuFg});
  Beep();
  SetColours(c.MenuBg, c.MenuFg);
  // A long name (a path) ends at the screen's edge rather than running on into the next row.
  WriteAt(MessageRow, MessageColumn, message.substr(0, ScreenColumns - MessageColumn + 1), c.MenuBg, c.MenuFg);
}

void ShowEditorFailure(SharedState& shared, int failureNumber, const std::string& name) {
  const ColourScheme& c = shared.settings.colours;
  DrawEditorFailure(shared, EditorFailureMessage(failureNumber, name));
  WaitKey();
  RestoreScreen(shared.ScreenBuffer2);
  SetColours(c.MenuFg, c.MenuBg);
}

}  // namespace sd
