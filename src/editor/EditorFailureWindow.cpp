// The editor's failure window for commands that keep the document.
#include "editor/EditorFailureWindow.h"

#include "common/MessageWindow.h"
#include "console/Console.h"
#include "console/SavedScreen.h"
#include "services/Failure.h"

namespace sd {

namespace {

constexpr MessageWindow FailureWindow{{15, 8, 65, 10}, WindowOptions::Shadowed, 9, 17};

}  // namespace

std::vector<std::string> EditorFailureRows(const Failure& failure, const std::string& name) {
  // A long name (a path) ends at the screen's edge rather than running on into the next row.
  if (failure.number() == FileNotFound)
    return {("Cannot find file " + name).substr(0, ScreenColumns - FailureWindow.column + 1)};
  return FailureRows("  ", failure, RowWidthFrom(FailureWindow));
}

void DrawEditorFailure(const SharedState& shared, const std::vector<std::string>& rows) {
  const ColourScheme& c = shared.settings.colours;
  DrawMessageRows(FailureWindow, rows, c.MenuBg, c.MenuFg);
}

void ShowEditorFailure(SharedState& shared, const Failure& failure, const std::string& name) {
  const ColourScheme& c = shared.settings.colours;
  {
    const SavedScreen under;
    DrawEditorFailure(shared, EditorFailureRows(failure, name));
    WaitKey();
  }
  SetColours(c.MenuFg, c.MenuBg);
}

}  // namespace sd
