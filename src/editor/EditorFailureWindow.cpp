// The editor's failure window for commands that keep the document.
#include "editor/EditorFailureWindow.h"

#include "common/MessageWindow.h"
#include "console/Console.h"
#include "console/SavedScreen.h"
#include "services/Failure.h"
#include "services/Text.h"

namespace sd {

namespace {

constexpr MessageWindow FailureWindow{{15, 8, 65, 10}, WindowOptions::Shadowed, 9, 17};

}  // namespace

std::string EditorFailureMessage(int failureNumber, const std::string& name) {
  if (failureNumber == FileNotFound) return "Cannot find file " + name;
  return "  Error # " + FormatNumber(failureNumber) + "  ";
}

void DrawEditorFailure(const SharedState& shared, const std::string& message) {
  const ColourScheme& c = shared.settings.colours;
  // A long name (a path) ends at the screen's edge rather than running on into the next row.
  DrawMessage(FailureWindow, std::string_view(message).substr(0, ScreenColumns - FailureWindow.column + 1), c.MenuBg,
              c.MenuFg);
}

void ShowEditorFailure(SharedState& shared, int failureNumber, const std::string& name) {
  const ColourScheme& c = shared.settings.colours;
  {
    const SavedScreen under;
    DrawEditorFailure(shared, EditorFailureMessage(failureNumber, name));
    WaitKey();
  }
  SetColours(c.MenuFg, c.MenuBg);
}

}  // namespace sd
