// The editor's failure window.
#include "editor/EditorFailureWindow.h"

#include "console/Console.h"
#include "services/Failure.h"

namespace sd {

namespace {

constexpr int DoubleFrame = 2, WithShadow = 2;

}  // namespace

void ShowEditorFailure(SharedState& shared, int failureNumber, const std::string& name) {
  const ColourScheme& c = shared.settings.colours;
  SaveScreen(shared.ScreenBuffer2);
  DrawWindow(15, 8, 65, 10, "", DoubleFrame, WithShadow, c.MenuBg, c.MenuFg);
  Beep();
  const std::string message = failureNumber == FileNotFound
                                  ? "Cannot find file " + name
                                  : "  Error # " + std::string(" ") + std::to_string(failureNumber) + "  ";
  WriteAt(9, 17, message, c.MenuBg, c.MenuFg);
  WaitKey();
  RestoreScreen(shared.ScreenBuffer2);
  SetColours(c.MenuFg, c.MenuBg);
}

}  // namespace sd
